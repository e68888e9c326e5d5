/*
 * Reads and writes the bundle container: a signature, a four-byte index length, a JSON index and
 * then the payloads back to back. Parsing checks each entry's range against the payload area
 * before a BundleFile is returned, and payload relies on that when it cuts views out of the stored
 * bytes. Writing produces the same layout, with offsets counted from the start of the payload
 * area.
 */
#include "platform/bundles/BundleFile.h"

#include "platform/bundles/BundleEntry.h"
#include "platform/json/Document.h"

namespace platform {

namespace {

// The caller may pass no error string, in which case the reason is dropped.
bool fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
}

// Lowest byte first: the bytes 10 02 00 00 (hex) give 0x210 = 528. The cast to uint8_t stops a
// byte above 0x7f from being sign-extended. The caller makes sure four bytes are there.
uint32_t readU32(std::string_view bytes, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
    return v;
}

void appendU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xffu));
}

// Accepts non-negative integers whether the JSON value holds them as signed or unsigned; negative
// numbers and fractions are refused.
bool readUnsigned(const nlohmann::ordered_json& v, uint64_t& out) {
    if (!v.is_number_unsigned() && !(v.is_number_integer() && v.get<int64_t>() >= 0)) return false;
    out = v.get<uint64_t>();
    return true;
}

}  // namespace

// Defined here because copying and destroying the entries needs the complete BundleEntry type.
BundleFile::BundleFile() = default;
BundleFile::BundleFile(const BundleFile&) = default;
BundleFile::BundleFile(BundleFile&&) noexcept = default;
BundleFile& BundleFile::operator=(const BundleFile&) = default;
BundleFile& BundleFile::operator=(BundleFile&&) noexcept = default;
BundleFile::~BundleFile() = default;

std::optional<BundleFile> BundleFile::parse(std::string bytes, std::string* error) {
    const size_t headerSize = Magic.size() + 4;
    if (bytes.size() < headerSize || std::string_view(bytes).substr(0, Magic.size()) != Magic) {
        fail(error, "missing bundle signature");
        return std::nullopt;
    }
    const uint32_t indexSize = readU32(bytes, Magic.size());
    // The size check above guarantees that this subtraction cannot wrap.
    if (indexSize > bytes.size() - headerSize) {
        fail(error, "index runs past the end of the file");
        return std::nullopt;
    }
    std::string why;
    const std::optional<json::Value> parsed = json::parse(std::string_view(bytes).substr(headerSize, indexSize), &why);
    if (!parsed || !parsed->is_object()) {
        fail(error, "index is not a JSON object" + (parsed ? std::string() : " (" + why + ")"));
        return std::nullopt;
    }
    const json::Value& index = *parsed;
    auto nameIt = index.find("name");
    auto assetsIt = index.find("assets");
    if (nameIt == index.end() || !nameIt->is_string() || nameIt->get<std::string>().empty()) {
        fail(error, "index has no bundle name");
        return std::nullopt;
    }
    if (assetsIt == index.end() || !assetsIt->is_array()) {
        fail(error, "index has no asset list");
        return std::nullopt;
    }

    BundleFile file;
    file.m_payloadStart = headerSize + indexSize;
    const uint64_t payloadSize = bytes.size() - file.m_payloadStart;
    file.m_name = nameIt->get<std::string>();
    for (const auto& a : *assetsIt) {
        BundleEntry e;
        // Each contains test must come before the matching [], since looking up a missing key in a
        // const JSON object is undefined.
        if (!a.is_object() || !a.contains("path") || !a["path"].is_string() || !a.contains("kind") ||
            !a["kind"].is_string() || !a.contains("offset") || !a.contains("size") ||
            !readUnsigned(a["offset"], e.offset) || !readUnsigned(a["size"], e.size)) {
            fail(error, "malformed asset entry");
            return std::nullopt;
        }
        e.path = a["path"].get<std::string>();
        e.kind = a["kind"].get<std::string>();
        // Comparing with the space left avoids overflow in offset + size. With 100 payload bytes,
        // offset 90 and size 20 fail because only 10 remain, while an empty asset at offset 100
        // passes.
        if (e.path.empty() || e.offset > payloadSize || e.size > payloadSize - e.offset) {
            fail(error, "asset entry '" + e.path + "' lies outside the file");
            return std::nullopt;
        }
        // Without a usable meta the entry keeps its default empty object, so loaders can search it
        // without checking its type.
        if (auto m = a.find("meta"); m != a.end() && m->is_object()) e.meta = *m;
        file.m_entries.push_back(std::move(e));
    }
    // Moved last, because the sizes and the index above are read from these bytes.
    file.m_bytes = std::move(bytes);
    return file;
}

std::string BundleFile::write(const std::string& name, const std::vector<Asset>& assets) {
    nlohmann::ordered_json index = nlohmann::ordered_json::object();
    index["name"] = name;
    index["assets"] = nlohmann::ordered_json::array();
    // Payloads of 5 and 7 bytes get offsets 0 and 5. The loop that appends them must keep the same
    // order.
    uint64_t offset = 0;
    for (const auto& a : assets) {
        nlohmann::ordered_json e = nlohmann::ordered_json::object();
        e["path"] = a.path;
        e["kind"] = a.kind;
        e["offset"] = offset;
        e["size"] = static_cast<uint64_t>(a.payload.size());
        e["meta"] = a.meta.is_object() ? a.meta : nlohmann::ordered_json::object();
        index["assets"].push_back(std::move(e));
        offset += a.payload.size();
    }
    // The replace handler puts a substitute character in place of invalid UTF-8, where the default
    // would throw.
    const std::string indexText = index.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    std::string out(Magic);
    appendU32(out, static_cast<uint32_t>(indexText.size()));
    out += indexText;
    for (const auto& a : assets) out += a.payload;
    return out;
}

// The view points into m_bytes, so it must not outlive this object, and the entry must come from
// this same file.
std::string_view BundleFile::payload(const BundleEntry& entry) const {
    return std::string_view(m_bytes).substr(m_payloadStart + entry.offset, entry.size);
}

}  // namespace platform
