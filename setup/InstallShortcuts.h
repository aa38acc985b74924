#pragma once
// The shortcuts an install leaves, as the product table lists them.

#include "setup/Products.h"

#include <string_view>

// The desktop shortcut to the product's program, then the Start-menu folder
// with the product's shortcuts in the table's order, each with the install
// folder as working folder and description. `helpFile` is what a help
// shortcut starts. A shortcut whose target would not fit below the install
// folder is left out; a step the link object refuses is shown.
void CreateProductShortcuts(const Product& product, std::wstring_view helpFile);
