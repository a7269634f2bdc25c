/*
 * Reads a named bundle resource or a byte range into one buffer and hands it to loadData. loadData
 * sends data that starts with the PNG identifier to loadPng and everything else to M3GFile. A
 * file-scope Session tracks, for each load through Entry, how deep the running loads nest, the
 * names of the resources in progress and the memory budget they share. A top-level load resets
 * that budget from setMemoryBudget's value. The outcome is kept in file-scope strings read back
 * through errorKey, errorMessage and notice, so they describe the most recent load. checkReference
 * consults the same Session to refuse external references that would nest too deep or loop.
 */
#include "javax/microedition/m3g/Loader.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "com/velmora/m3g/M3GFile.h"
#include "com/velmora/m3g/M3GInputStream.h"
#include "com/velmora/memory/HeapOwner.h"
#include "java/io/InputStream.h"
#include "java/lang/Class.h"
#include "javax/microedition/lcdui/Image.h"
#include "javax/microedition/lcdui/PngDecoder.h"
#include "javax/microedition/m3g/Image2D.h"

using com::velmora::m3g::M3GFile;
using com::velmora::m3g::M3GInputStream;
using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;
using java::lang::String;

namespace javax::microedition::m3g {

const std::uint8_t Loader::M3G_FILE_IDENTIFIER[12] = {0xAB, 0x4A, 0x53, 0x52, 0x31, 0x38,
                                                      0x34, 0xBB, 0x0D, 0x0A, 0x1A, 0x0A};
const std::uint8_t Loader::PNG_FILE_IDENTIFIER[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};

namespace {

// The loads in progress: a top-level load and the files its external references
// bring in, which share its memory budget.
struct Session {
    // 0 when no load runs, 1 inside a top-level load, and higher inside the loads it starts.
    int depth = 0;
    std::vector<std::string> names; // resources being loaded, without the leading "/"
    // Bytes still available to every load in the session; reset only when depth goes from 0 to 1.
    std::int64_t budgetLeft = 0;
};

Session session;
std::int64_t configuredBudget = M3GInputStream::LoadState::kDefaultBudget;
const char* lastErrorKey = nullptr;
std::string lastErrorMessage;
std::string lastNotice;

// Strips one leading '/', so "/a.m3g" and "a.m3g" give the same key both in names and in
// checkReference's cycle test.
std::string resourceName(const std::string& name) {
    return !name.empty() && name[0] == '/' ? name.substr(1) : name;
}

// One load's entry into the session, undone however the load ends.
class Entry {
public:
    // Only the outermost Entry resets the budget, so nested loads draw from what the top-level
    // load has left. An empty name (a byte-array load) pushes nothing and so takes no part in
    // cycle detection.
    explicit Entry(std::string name) : named(!name.empty()) {
        if (session.depth++ == 0)
            session.budgetLeft = configuredBudget;
        if (named)
            session.names.push_back(resourceName(name));
    }
    // Pops in the reverse order of pushing, which holds because Entries nest on the stack. It runs
    // on every return path of loadData, rejections included.
    ~Entry() {
        if (named)
            session.names.pop_back();
        --session.depth;
    }
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;

private:
    bool named;
};

// Records why the load failed and returns the null array that each failing path of this file
// returns.
Loader::ObjectArray reject(const char* key, std::string message) {
    lastErrorKey = key;
    lastErrorMessage = std::move(message);
    return nullptr;
}

std::uint32_t bigEndian32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// Refuses without spending when bytes exceed what is left: with 100 left, a charge of 150 fails
// and 100 stays, while a charge of 60 leaves 40.
bool chargeBudget(std::uint64_t bytes) {
    if (bytes > static_cast<std::uint64_t>(session.budgetLeft))
        return false;
    session.budgetLeft -= static_cast<std::int64_t>(bytes);
    return true;
}

Loader::ObjectArray loadPng(const ArrayReference<std::int8_t>& data, const std::string& name) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(data->elements);
    const auto size = static_cast<std::size_t>(data->length);
    // The decoded ints and the image's pixels, counted before they are made when the
    // header comes first (as it should).
    bool counted = false;
    // IHDR is the chunk right after the 8-byte PNG identifier, with big-endian width at byte 16
    // and height at byte 20. Charging 8 bytes per pixel here refuses a 256 by 256 image's 524288
    // bytes before decode allocates anything.
    if (size >= 24 && std::memcmp(bytes + 12, "IHDR", 4) == 0) {
        std::uint64_t pixels = std::uint64_t(bigEndian32(bytes + 16)) * bigEndian32(bytes + 20);
        if (!chargeBudget(pixels * 8))
            return reject(M3GInputStream::kBudget,
                          name + ": the image needs more memory than the load's budget");
        counted = true;
    }
    lcdui::PngDecoder::Result png = lcdui::PngDecoder::decode(bytes, size);
    if (!png)
        return reject(M3GInputStream::kPng,
                      name + ": " + (png.errorMessage ? png.errorMessage : "not a PNG image"));
    // When the header could not be read up front, the same charge is made from the decoded size.
    if (!counted && !chargeBudget(std::uint64_t(png.width) * std::uint64_t(png.height) * 8))
        return reject(M3GInputStream::kBudget, name + ": the image needs more memory than the load's budget");
    Reference<lcdui::Image> image(new lcdui::Image(png.pixels, png.width, png.height));
    Loader::ObjectArray result = Loader::ObjectArray::create(1);
    result[0] = new Image2D(Image2D::RGBA, image);
    return result;
}

Loader::ObjectArray loadData(const ArrayReference<std::int8_t>& data, const std::string& name) {
    const com::velmora::memory::HeapOwner::Scope models(com::velmora::memory::HeapOwner::MODELS);
    Entry entry(name);
    lastErrorKey = nullptr;
    lastErrorMessage.clear();
    // Only the top-level load clears the notice, so a notice from a nested file survives into the
    // outer result.
    if (session.depth == 1)
        lastNotice.clear();
    const std::string shown = name.empty() ? "the data" : "\"" + name + "\"";
    if (data->length >= 8 && std::memcmp(data->elements, Loader::PNG_FILE_IDENTIFIER, 8) == 0)
        return loadPng(data, shown);
    M3GInputStream::LoadState state;
    state.budgetLeft = &session.budgetLeft;
    Reference<M3GFile> file(new M3GFile(data, &state, shown));
    Loader::ObjectArray objects = file->getObjects();
    if (!objects)
        return reject(state.errorKey, state.errorMessage);
    // Nested loads finish first, so the earliest notice recorded in the session is the one kept.
    if (lastNotice.empty())
        lastNotice = state.notice;
    // Reading the file can run nested loads whose rejections set these globals; a load that still
    // succeeded reports no error.
    lastErrorKey = nullptr;
    lastErrorMessage.clear();
    return objects;
}

} // namespace

Loader::ObjectArray Loader::load(Reference<String> name) {
    std::string text = name ? name->toUtf8() : std::string();
    Reference<java::lang::Class> resources(new java::lang::Class());
    Reference<java::io::InputStream> stream = name ? resources->getResourceAsStream(name) : nullptr;
    if (!stream)
        return reject(M3GInputStream::kMissing, "\"" + text + "\": no such resource");
    // The whole resource, in a buffer that doubles from 1024 bytes.
    auto buffer = ArrayReference<std::int8_t>::create(1024);
    std::int32_t total = 0;
    // Reads until the stream reports nothing available or a read returns 0 or less. For example, a
    // 3000-byte resource grows the buffer from 1024 to 2048 to 4096 bytes and is then trimmed to
    // 3000.
    while (stream->available() != 0) {
        if (total == buffer->length) {
            auto grown = ArrayReference<std::int8_t>::create(buffer->length * 2);
            std::memcpy(grown->elements, buffer->elements, static_cast<std::size_t>(total));
            buffer = grown;
        }
        int n = stream->read(buffer, total, buffer->length - total);
        if (n <= 0)
            break;
        total += n;
    }
    stream->close();
    // Trimming makes the array's length equal to the data's length, which loadData and loadPng use
    // as the data size.
    if (total != buffer->length) {
        auto exact = ArrayReference<std::int8_t>::create(total);
        std::memcpy(exact->elements, buffer->elements, static_cast<std::size_t>(total));
        buffer = exact;
    }
    return loadData(buffer, text);
}

Loader::ObjectArray Loader::load(ArrayReference<std::int8_t> data, std::int32_t offset, std::int32_t length) {
    // Writing the bound as data->length - length avoids the overflow that offset + length could
    // hit. With 12 bytes, offset 5 and length 10 give 5 > 2 and are rejected.
    if (!data || offset < 0 || length < 0 || offset > data->length - length)
        return reject(M3GInputStream::kTruncated, "the range to load lies outside the data");
    // The whole array is passed on without a copy; any other range is copied so that the loaded
    // data starts at index 0.
    if (offset == 0 && length == data->length)
        return loadData(data, "");
    auto range = ArrayReference<std::int8_t>::create(length);
    std::memcpy(range->elements, data->elements + offset, static_cast<std::size_t>(length));
    return loadData(range, "");
}

const char* Loader::errorKey() {
    return lastErrorKey;
}

const std::string& Loader::errorMessage() {
    return lastErrorMessage;
}

const std::string& Loader::notice() {
    return lastNotice;
}

void Loader::setMemoryBudget(std::int64_t bytes) {
    // Zero or a negative value restores the default; the new value takes effect at the next
    // top-level load.
    configuredBudget = bytes > 0 ? bytes : M3GInputStream::LoadState::kDefaultBudget;
}

std::string Loader::checkReference(const std::string& name) {
    const std::string plain = resourceName(name);
    // The string is built with length 4 so that the NUL character is among the rejected ones; a
    // plain literal would stop before it.
    const bool isPlain = !plain.empty() && plain != "." && plain != ".." &&
                         plain.find_first_of(std::string("/\\:\0", 4)) == std::string::npos;
    if (!isPlain)
        return "\"" + name + "\" is not a plain bundle name";
    // depth counts the loads running now, the top-level one included. At depth 5 (the top-level
    // load plus 4 nested files), any further reference is refused.
    if (session.depth > kMaxNesting)
        return "\"" + name + "\" nests deeper than " + std::to_string(kMaxNesting) + " files";
    // A name already on the stack of loads in progress would load itself again without end.
    if (std::find(session.names.begin(), session.names.end(), plain) != session.names.end())
        return "\"" + name + "\" is already being loaded (a cycle)";
    return {};
}

} // namespace javax::microedition::m3g
