// SHA-256 against the known answers of FIPS 180-4 and of sha256sum, whole and
// given in pieces that cut the 64-byte blocks anywhere.

#include "platform/Sha256.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Writes two lower-case digits for each byte, high half first, the form of the expected digests:
// 0xE3 gives "e3", and 0x0A would keep its zero as "0a".
std::string Hex(const platform::Sha256Digest& digest)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    for (const std::uint8_t byte : digest) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0xF];
    }
    return text;
}

struct KnownAnswer {
    const char* name;
    std::string message;
    // Compared with a std::string, so by content and not by address.
    const char* digest;
};

// The padding changes at 55, 56 and 64 bytes: one block or two for the length.
const KnownAnswer kAnswers[] = {
    {"empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {"two_blocks_448_bits", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
     "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    {"896_bits",
     "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu",
     "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
    {"a_55", std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
    {"a_56", std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
    {"a_63", std::string(63, 'a'), "7d3e74a05d7db15bce4ad9ec0658ea98e3f06eeecf16b4c6fff2da457ddc2f34"},
    {"a_64", std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
    {"a_119", std::string(119, 'a'), "31eba51c313a5c08226adf18d4a359cfdfd8d2e816b13f4af952f7ea6584dcfb"},
    {"a_million", std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
};

class Sha256KnownAnswers : public ::testing::TestWithParam<KnownAnswer> {};

TEST_P(Sha256KnownAnswers, WholeAndInPiecesOfEverySize)
{
    const KnownAnswer& answer = GetParam();
    EXPECT_EQ(Hex(platform::Sha256Of(answer.message)), answer.digest);
    // One object serves every piece size, so Finish must also reset it; otherwise the round with 3
    // would go on from the state the round with 1 left.
    platform::Sha256 hash;
    // 63, 64 and 65 fall just around the block size, so pieces end before, at and past a block's
    // edge; 4096 covers many blocks in one call.
    for (const std::size_t piece : {1u, 3u, 63u, 64u, 65u, 4096u}) {
        // The empty message never enters this loop, which checks Finish without any Update.
        for (std::size_t at = 0; at < answer.message.size(); at += piece) {
            // substr stops at the message's end, so the last piece may be shorter: 119 bytes in
            // pieces of 65 come as 65 and 54.
            const std::string part = answer.message.substr(at, piece);
            hash.Update(part.data(), part.size());
        }
        EXPECT_EQ(Hex(hash.Finish()), answer.digest) << "in pieces of " << piece << " (the object starts afresh)";
    }
}

INSTANTIATE_TEST_SUITE_P(Vectors, Sha256KnownAnswers, ::testing::ValuesIn(kAnswers),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
