/*
 * Checks a property file line by line, copies its bytes unchanged into the output directory under
 * the same file name, then writes a one-pixel PNG named gmg-ad.png beside it; any failed check
 * throws before anything is written.
 */
#include "tools/bundle/Properties.h"

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/PngWriter.h"
#include "tools/bundle/Source.h"

namespace bundle {

namespace {

constexpr int MAX_PAIRS = 64;

} // namespace

void writeGetMoreGames(const std::string& sourcePath, const std::string& outDirectory) {
    const std::string text = readFile(sourcePath);
    int pairs = 0;
    int lineNumber = 1;
    std::size_t lineStart = 0;
    // Running to i == text.size() treats the end of the text as a line end, so a last line without
    // a newline is still counted.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '\n') {
            const auto c = static_cast<unsigned char>(text[i]);
            if ((c < 0x20 || c > 0x7E) && c != '\t' && c != '\r')
                throw Error(sourcePath + ":" + std::to_string(lineNumber) +
                            ": only printable ASCII characters are allowed");
            if (c == '\\' && i + 1 < text.size() && text[i + 1] == 'u')
                throw Error(sourcePath + ":" + std::to_string(lineNumber) + ": no \\u escapes");
            continue;
        }
        const std::string line = text.substr(lineStart, i - lineStart);
        // Short-circuiting means pairs grows only for non-empty, non-'!' lines containing '=', so
        // the 65th such line throws.
        if (!line.empty() && line[0] != '!' && line.find('=') != std::string::npos && ++pairs > MAX_PAIRS)
            throw Error(sourcePath + ":" + std::to_string(lineNumber) + ": more than 64 pairs");
        lineStart = i + 1;
        ++lineNumber;
    }
    const std::string name = std::filesystem::path(sourcePath).filename().string();
    // The copy happens only after every line has passed, so a rejected file leaves nothing behind.
    writeFile(outDirectory + "/" + name, std::vector<std::uint8_t>(text.begin(), text.end()));

    const std::uint8_t pixel[4] = {0, 0, 0, 0};
    std::string error;
    if (!host::writePng(outDirectory + "/gmg-ad.png", 1, 1, pixel, false, &error))
        throw Error(outDirectory + "/gmg-ad.png: " + error);
}

} // namespace bundle
