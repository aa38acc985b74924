#include "tools/rar/RarWriter.h"

#include "platform/Utf16.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace rarpack {
namespace {

namespace fs = std::filesystem;

// CRC-32 (IEEE, reflected), the checksum both formats use for headers and data.
constexpr std::array<std::uint32_t, 256> kCrcTable = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < table.size(); ++i) {
        std::uint32_t value = i;
        for (int bit = 0; bit < 8; ++bit) {
            value = (value & 1) != 0 ? 0xEDB88320u ^ (value >> 1) : value >> 1;
        }
        table[i] = value;
    }
    return table;
}();

std::uint32_t Crc32(std::string_view bytes)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc = kCrcTable[(crc ^ static_cast<unsigned char>(byte)) & 0xFF] ^ (crc >> 8);
    }
    return ~crc;
}

void PutLe(std::string& out, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

// RAR 5 variable-length integer: 7 bits per byte, low bits first, high bit = more follows.
void PutVint(std::string& out, std::uint64_t value)
{
    while (value >= 0x80) {
        out.push_back(static_cast<char>((value & 0x7F) | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<char>(value));
}

[[noreturn]] void Refuse(const std::string& what) { throw std::invalid_argument(what); }

// UTF-16 code units of a name, which must be strict UTF-8 without NUL: RAR 4
// stores Unicode names as UTF-16, and a NUL would end the name early for
// every reader.
std::u16string Utf16OfName(std::string_view name)
{
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    std::u16string units;
    for (std::size_t i = 0; i < name.size();) {
        const auto lead = static_cast<unsigned char>(name[i]);
        const std::size_t length = lead < 0x80             ? 1
                                   : (lead & 0xE0) == 0xC0 ? 2
                                   : (lead & 0xF0) == 0xE0 ? 3
                                   : (lead & 0xF8) == 0xF0 ? 4
                                                           : 0;
        if (length == 0 || i + length > name.size()) {
            Refuse("name is not UTF-8: " + std::string(name));
        }
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(name[i + k]);
            if ((next & 0xC0) != 0x80) {
                Refuse("name is not UTF-8: " + std::string(name));
            }
            code = (code << 6) | (next & 0x3F);
        }
        if (code == 0 || code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            Refuse("name is not UTF-8 without NUL: " + std::string(name));
        }
        platform::AppendUtf16(units, code);
        i += length;
    }
    return units;
}

// RAR 5 keeps modification times as Unix seconds (UTC). The DOS time carries
// no zone, so it is read as UTC: the same entry then gives the same bytes on
// every machine.
std::uint32_t UnixTimeOfDos(std::uint32_t dosTime)
{
    using namespace std::chrono;
    const unsigned second = (dosTime & 0x1F) * 2;
    const unsigned minute = (dosTime >> 5) & 0x3F;
    const unsigned hour = (dosTime >> 11) & 0x1F;
    const year_month_day date{year{1980 + static_cast<int>(dosTime >> 25)}, month{(dosTime >> 21) & 0x0F},
                              day{(dosTime >> 16) & 0x1F}};
    if (!date.ok() || hour > 23 || minute > 59 || second > 59) {
        Refuse("invalid DOS time " + std::to_string(dosTime));
    }
    const auto seconds = sys_days{date}.time_since_epoch() / 1s + hour * 3600 + minute * 60 + second;
    if (seconds > 0xFFFFFFFF) {
        Refuse("DOS time beyond the 32-bit Unix time " + std::to_string(dosTime));
    }
    return static_cast<std::uint32_t>(seconds);
}

std::uint32_t WindowsAttributes(const Entry& entry)
{
    constexpr std::uint32_t kReadOnly = 0x01;
    constexpr std::uint32_t kDirectory = 0x10;
    constexpr std::uint32_t kArchive = 0x20;
    return (entry.folder ? kDirectory : kArchive) | (entry.readOnly ? kReadOnly : 0);
}

// Scrambles the bytes of an entry marked encrypted, so that a reader which
// ignores the mark delivers something other than the original, as it would
// with real ciphertext. Every byte changes.
std::string Scrambled(std::string_view data)
{
    std::string bytes(data);
    for (char& byte : bytes) {
        byte = static_cast<char>(byte ^ 0xA5);
    }
    return bytes;
}

// What a file header records about the entry, damage included.
struct FileFields {
    std::uint32_t dataCrc = 0;
    bool encrypted = false;
    std::uint64_t packedSize = 0;
    std::uint64_t compression = 0; // RAR 5 compression information (0: stored)
};

// ---- RAR 1.5 to 4.x -------------------------------------------------------

constexpr std::string_view kRar4Marker{"Rar!\x1A\x07\x00", 7};

// A block: HEAD_CRC (low 16 bits of the CRC-32 from HEAD_TYPE on), HEAD_TYPE,
// HEAD_FLAGS, HEAD_SIZE, then the block's own fields.
std::string Rar4Block(std::uint8_t type, std::uint16_t flags, std::string_view fields)
{
    constexpr std::size_t kCommonSize = 7;
    if (kCommonSize + fields.size() > 0xFFFF) {
        Refuse("RAR 4 header longer than 64 KiB (a name that long)");
    }
    std::string body;
    body.push_back(static_cast<char>(type));
    PutLe(body, flags, 2);
    PutLe(body, kCommonSize + fields.size(), 2);
    body += fields;
    std::string block;
    PutLe(block, Crc32(body) & 0xFFFF, 2);
    return block + body;
}

// ASCII names are stored plainly, as RAR itself does. Other names get the
// Unicode flag and RAR's two-part name: an 8-bit stand-in ('_' for each
// non-ASCII UTF-16 unit), a zero byte, then the UTF-16 form: a high byte we
// never use, and groups of four 2-bit operations (first in the top bits), each
// flag byte followed by its operations' bytes. We only use operation 0 (one
// byte, high byte zero) and 2 (a full unit, low byte first). This is the form
// RAR 3.x and 4.x write themselves, so older readers take it too, which the
// later UTF-8 variant of the flag cannot promise.
std::string Rar4Name(const std::string& path, bool& unicode)
{
    std::string name = path;
    std::replace(name.begin(), name.end(), '/', '\\');
    const std::u16string units = Utf16OfName(name);
    unicode = std::any_of(units.begin(), units.end(), [](char16_t unit) { return unit >= 0x80; });
    if (!unicode) {
        return name;
    }
    std::string field;
    for (const char16_t unit : units) {
        field.push_back(unit < 0x80 ? static_cast<char>(unit) : '_');
    }
    field.push_back('\0');
    field.push_back('\0'); // the high byte shared by operation 1, which we never use
    for (std::size_t group = 0; group < units.size(); group += 4) {
        const std::size_t end = std::min(group + 4, units.size());
        std::uint8_t operations = 0;
        std::string bytes;
        for (std::size_t i = group; i < end; ++i) {
            const char16_t unit = units[i];
            const int shift = 6 - 2 * static_cast<int>(i - group);
            if (unit < 0x100) {
                bytes.push_back(static_cast<char>(unit));
            } else {
                operations = static_cast<std::uint8_t>(operations | (2 << shift));
                PutLe(bytes, unit, 2);
            }
        }
        field.push_back(static_cast<char>(operations));
        field += bytes;
    }
    return field;
}

std::string Rar4FileHeader(const Entry& entry, const FileFields& fields)
{
    constexpr std::uint16_t kEncrypted = 0x0004;
    constexpr std::uint16_t kDirectory = 0x00E0;
    constexpr std::uint16_t kUnicodeName = 0x0200;
    constexpr std::uint16_t kLongBlock = 0x8000; // PACK_SIZE doubles as ADD_SIZE, the data after the header
    constexpr std::uint8_t kHostWin32 = 2;
    constexpr std::uint8_t kVersionNeeded = 20;
    constexpr std::uint8_t kMethodStore = 0x30;
    // Sizes of 2 GiB and more need the HIGH_* fields; payloads never come near.
    if (entry.data.size() > 0x7FFFFFFF) {
        Refuse("RAR 4 file of 2 GiB or more: " + entry.path);
    }
    bool unicode = false;
    const std::string name = Rar4Name(entry.path, unicode);
    std::string body;
    PutLe(body, entry.data.size(), 4); // PACK_SIZE
    PutLe(body, entry.data.size(), 4); // UNP_SIZE
    body.push_back(static_cast<char>(kHostWin32));
    PutLe(body, fields.dataCrc, 4);
    PutLe(body, entry.dosTime, 4);
    body.push_back(static_cast<char>(kVersionNeeded));
    body.push_back(static_cast<char>(kMethodStore));
    PutLe(body, name.size(), 2);
    PutLe(body, WindowsAttributes(entry), 4);
    body += name;
    const auto flags = static_cast<std::uint16_t>(kLongBlock | (entry.folder ? kDirectory : 0) |
                                                  (unicode ? kUnicodeName : 0) | (fields.encrypted ? kEncrypted : 0));
    return Rar4Block(0x74, flags, body);
}

std::string Rar4Start() { return std::string(kRar4Marker) + Rar4Block(0x73, 0, std::string(6, '\0')); }

// Flag 0x4000: readers that do not know the block skip it.
std::string Rar4End() { return Rar4Block(0x7B, 0x4000, {}); }

// ---- RAR 5.0 --------------------------------------------------------------

constexpr std::string_view kRar5Signature{"Rar!\x1A\x07\x01\x00", 8};

// A header: CRC-32 of what follows it, the size of the body, the body (from
// the header type on).
std::string Rar5Block(std::string_view body)
{
    std::string sized;
    PutVint(sized, body.size());
    sized += body;
    std::string block;
    PutLe(block, Crc32(sized), 4);
    return block + sized;
}

// Extra record 0x01, file encryption: AES-256, no password check value, 2^15
// key rounds, salt and IV zero so the archive stays reproducible.
std::string Rar5EncryptionRecord()
{
    std::string record;
    PutVint(record, 0x01); // record type
    PutVint(record, 0);    // encryption version: AES-256
    PutVint(record, 0);    // flags
    record.push_back(15);  // binary logarithm of the key derivation rounds
    record += std::string(16 + 16, '\0');
    std::string sized;
    PutVint(sized, record.size());
    return sized + record;
}

std::string Rar5FileHeader(const Entry& entry, const FileFields& fields)
{
    constexpr std::uint64_t kHasExtra = 0x0001;
    constexpr std::uint64_t kHasData = 0x0002; // the reader wants it on folders too, with size 0
    constexpr std::uint64_t kDirectory = 0x0001;
    constexpr std::uint64_t kHasTime = 0x0002;
    constexpr std::uint64_t kHasCrc = 0x0004;
    constexpr std::uint64_t kHostWindows = 0;
    Utf16OfName(entry.path); // same names accepted as in RAR 4
    const std::string extra = fields.encrypted ? Rar5EncryptionRecord() : std::string();
    std::string body;
    PutVint(body, 2); // file header
    PutVint(body, kHasData | (extra.empty() ? 0 : kHasExtra));
    if (!extra.empty()) {
        PutVint(body, extra.size());
    }
    PutVint(body, fields.packedSize);
    PutVint(body, kHasTime | (entry.folder ? kDirectory : kHasCrc));
    PutVint(body, entry.data.size());
    PutVint(body, WindowsAttributes(entry));
    PutLe(body, UnixTimeOfDos(entry.dosTime), 4);
    if (!entry.folder) {
        PutLe(body, fields.dataCrc, 4);
    }
    PutVint(body, fields.compression);
    PutVint(body, kHostWindows);
    PutVint(body, entry.path.size());
    body += entry.path;
    body += extra;
    return Rar5Block(body);
}

std::string Rar5Start(bool solid)
{
    constexpr std::uint64_t kSolid = 0x0004;
    std::string body;
    PutVint(body, 1);                  // main archive header
    PutVint(body, 0);                  // header flags
    PutVint(body, solid ? kSolid : 0); // archive flags: single volume
    return std::string(kRar5Signature) + Rar5Block(body);
}

std::string Rar5End()
{
    std::string body;
    PutVint(body, 5);      // end of archive header
    PutVint(body, 0x0004); // header flags: skip if unknown, as RAR writes it
    PutVint(body, 0);      // end flags: no further volume
    return Rar5Block(body);
}

// ---- both -----------------------------------------------------------------

void CheckDamage(const std::vector<Entry>& entries, const Damage& damage)
{
    using Kind = Damage::Kind;
    if (damage.kind == Kind::None || damage.kind == Kind::MissingEndBlock) {
        return;
    }
    if (damage.entry >= entries.size()) {
        Refuse("damage aimed at entry " + std::to_string(damage.entry) + " of " + std::to_string(entries.size()));
    }
    const Entry& target = entries[damage.entry];
    const bool needsFile =
        damage.kind == Kind::BadDataCrc || damage.kind == Kind::EncryptedFlag || damage.kind == Kind::TruncateInData;
    if (needsFile && target.folder) {
        Refuse("data damage aimed at a folder: " + target.path);
    }
    if (damage.kind == Kind::TruncateInData && target.data.empty()) {
        Refuse("cannot cut inside the data of an empty file: " + target.path);
    }
}

// What a file's data becomes: stored as it is, or the compressor's output.
class Packer {
public:
    Packer(const std::vector<Entry>& entries, Format format, const CompressionSettings& settings)
    {
        if (format != Format::Rar5Compressed) {
            return;
        }
        std::vector<std::string_view> files;
        for (const Entry& entry : entries) {
            files.push_back(entry.folder ? std::string_view() : std::string_view(entry.data));
        }
        compressor_.emplace(files, settings);
    }

    // The packed bytes of entry `index` (its own data when stored) and the
    // compression information of its header.
    std::string_view Pack(const std::vector<Entry>& entries, std::size_t index, std::uint64_t& compression)
    {
        // Version 0 of the format, method 5 (best): what readers show. The
        // solid flag: this file goes on from the state the one before left.
        constexpr std::uint64_t kMethodBest = 5 << 7;
        constexpr std::uint64_t kSolidFile = 0x0040;
        compression = 0;
        const Entry& entry = entries[index];
        if (!compressor_ || entry.folder) {
            return entry.data;
        }
        // An empty file is stored, but still marked solid once the stream has
        // begun: unar starts a new stream at a file without the mark.
        compression = compressor_->DictionaryBits() | (started_ ? kSolidFile : 0);
        if (entry.data.empty()) {
            return entry.data;
        }
        compression |= kMethodBest;
        started_ = true;
        packed_ = compressor_->Compress(index);
        return packed_;
    }

private:
    std::optional<Rar5Compressor> compressor_;
    std::string packed_;
    bool started_ = false;
};

std::string Write(const std::vector<Entry>& entries, Format format, const CompressionSettings& settings,
                  const Damage& damage)
{
    using Kind = Damage::Kind;
    CheckDamage(entries, damage);
    for (const Entry& entry : entries) {
        if (entry.folder && !entry.data.empty()) {
            Refuse("folder with data: " + entry.path);
        }
        UnixTimeOfDos(entry.dosTime); // both formats accept the same times
    }
    const bool rar4 = format == Format::Rar4;
    Packer packer(entries, format, settings);
    std::string archive = rar4 ? Rar4Start() : Rar5Start(format == Format::Rar5Compressed);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries[i];
        const Kind kind = damage.entry == i ? damage.kind : Kind::None;
        FileFields fields;
        const std::string_view packed = packer.Pack(entries, i, fields.compression);
        fields.packedSize = packed.size();
        fields.dataCrc = entry.folder ? 0 : Crc32(entry.data);
        if (kind == Kind::BadDataCrc) {
            fields.dataCrc = ~fields.dataCrc;
        }
        fields.encrypted = kind == Kind::EncryptedFlag;
        std::string header = rar4 ? Rar4FileHeader(entry, fields) : Rar5FileHeader(entry, fields);
        if (kind == Kind::BadHeaderCrc) {
            header[0] = static_cast<char>(header[0] ^ 0xFF); // both formats start a header with its CRC
        }
        if (kind == Kind::TruncateInHeader) {
            return archive + header.substr(0, header.size() / 2);
        }
        archive += header;
        const std::string scrambled = fields.encrypted ? Scrambled(packed) : std::string();
        const std::string_view data = fields.encrypted ? std::string_view(scrambled) : packed;
        if (kind == Kind::TruncateInData) {
            archive += data.substr(0, data.size() / 2);
            return archive;
        }
        archive += data;
        if (kind == Kind::TruncateAfterEntry) {
            return archive;
        }
    }
    if (damage.kind != Kind::MissingEndBlock) {
        archive += rar4 ? Rar4End() : Rar5End();
    }
    return archive;
}

} // namespace

std::string WriteArchive(const std::vector<Entry>& entries, Format format, const Damage& damage)
{
    return Write(entries, format, CompressionSettings{}, damage);
}

std::string WriteCompressedArchive(const std::vector<Entry>& entries, const CompressionSettings& settings,
                                   const Damage& damage)
{
    return Write(entries, Format::Rar5Compressed, settings, damage);
}

namespace {

std::string Utf8(const fs::path& path)
{
    const std::u8string text = path.generic_u8string();
    return std::string(text.begin(), text.end());
}

std::string ReadWholeFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string data(fs::file_size(path), '\0');
    in.read(data.data(), static_cast<std::streamsize>(data.size()));
    if (!in || static_cast<std::size_t>(in.gcount()) != data.size()) {
        throw std::runtime_error("cannot read " + Utf8(path));
    }
    return data;
}

// Built member by member: g++ 12 warns about (and -Werror refuses) aggregate
// initialisers that leave members to their defaults.
Entry Folder(const std::string& path)
{
    Entry entry;
    entry.path = path;
    entry.folder = true;
    return entry;
}

Entry File(const std::string& path, std::string data, bool readOnly)
{
    Entry entry;
    entry.path = path;
    entry.data = std::move(data);
    entry.readOnly = readOnly;
    return entry;
}

bool ByPath(const Entry& a, const Entry& b) { return a.path < b.path; }

} // namespace

std::vector<Entry> CollectFolder(const std::filesystem::path& root, const std::string& topFolder)
{
    if (topFolder.empty()) {
        throw std::invalid_argument("empty top folder name");
    }
    if (!fs::is_directory(root)) {
        throw std::runtime_error("not a folder: " + Utf8(root));
    }
    std::vector<Entry> folders{Folder(topFolder)};
    std::vector<Entry> files;
    for (const fs::directory_entry& item : fs::recursive_directory_iterator(root)) {
        // Not following links keeps the archive to what really lies below the
        // root; the setup program refuses links anyway.
        const fs::file_status status = item.symlink_status();
        const std::string path = topFolder + "/" + Utf8(item.path().lexically_relative(root));
        if (fs::is_directory(status)) {
            folders.push_back(Folder(path));
        } else if (fs::is_regular_file(status)) {
            const bool readOnly = (status.permissions() & fs::perms::owner_write) == fs::perms::none;
            files.push_back(File(path, ReadWholeFile(item.path()), readOnly));
        } else {
            throw std::runtime_error("neither a folder nor a regular file (links are not packed): " +
                                     Utf8(item.path()));
        }
    }
    std::sort(folders.begin(), folders.end(), ByPath);
    std::sort(files.begin(), files.end(), ByPath);
    folders.insert(folders.end(), std::make_move_iterator(files.begin()), std::make_move_iterator(files.end()));
    return folders;
}

} // namespace rarpack
