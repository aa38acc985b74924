// The terminate handler the shipped programs start with: std::abort(), the
// way the runtime's own handler ends, without its report.
//
// libstdc++ starts every program with __gnu_cxx::__verbose_terminate_handler,
// which names the uncaught exception on stderr: it brings the C++ demangler
// and the C library's stream output along (about 70 KB), and a windowed
// program has no stderr to show it on. The library's handler lives in an
// archive member of its own, and libstdc++'s documentation names it as the
// handler a program may set; defined here, in an object linked into the
// program, the linker takes this one and never looks for the library's.
// set_terminate(nullptr) and an exception that escapes still end here.
#include <cstdlib>
#include <exception>

void __gnu_cxx::__verbose_terminate_handler() { std::abort(); }
