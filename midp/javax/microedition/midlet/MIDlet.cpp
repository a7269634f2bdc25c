#include "javax/microedition/midlet/MIDlet.h"

#include "com/velmora/platform/io/File.h"
#include "java/io/InputStream.h"
#include "java/lang/StringBuffer.h"
#include "javax/microedition/lcdui/Display.h"
#include "platform/Files.h"
#include "platform/ShellServices.h"

using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;
using java::lang::String;
using java::lang::StringBuffer;

namespace javax::microedition::midlet {

namespace {

constexpr int COLON = ':';
constexpr int CR = 13;
constexpr int LF = 10;

} // namespace

MIDlet::MIDlet(Reference<String> projectName)
    : propertyKeys(nullptr), propertyValues(nullptr), propertyCount(0), destroyed(false) {
    loadProperties(projectName);
}

MIDlet::~MIDlet() {
    // The display goes with its MIDlet. A counted reference to this MIDlet cannot be
    // made any more (its count has reached 0), and deleteDisplay does not look at it.
    javax::microedition::lcdui::Display::deleteDisplay(nullptr);
    propertyValues = nullptr;
    propertyKeys = nullptr;
}

void MIDlet::loadProperties(Reference<String> projectName) {
    Reference<StringBuffer> name(new StringBuffer(16));
    name->append(projectName);
    name->append(u".cfg");
    Reference<com::velmora::platform::io::File> file(
        new com::velmora::platform::io::File(name->toString(), true));
    host::Files& files = host::Files::current();
    files.clearFailure();
    Reference<java::io::InputStream> in = file->read();

    propertyKeys = ArrayReference<Reference<String>>::create(MAX_PROPERTIES);
    propertyValues = ArrayReference<Reference<String>>::create(MAX_PROPERTIES);
    if (!in) {
        // A file that is there but will not open is not missing: the system says why.
        if (file->path)
            propertyFault = "cannot be read (" +
                            (files.failure().empty() ? "it cannot be opened" : files.failure()) + ")";
        else
            propertyFault = "is missing";
        return;
    }
    if (in->available() <= 0) {
        propertyFault = "is empty";
        return;
    }

    auto fault = [this](const std::string& what) {
        if (propertyFault.empty())
            propertyFault = what;
    };
    std::int32_t line = 1;
    Reference<StringBuffer> text(new StringBuffer(16));
    while (propertyCount < MAX_PROPERTIES && in->available() > 0) {
        text->setLength(0);
        std::int32_t keyLine = 0; // where the key's first character stands
        bool printable = true;
        int c;
        while ((c = in->read()) != COLON) {
            if (c < 0) {
                // A key without its colon is not stored; blank lines at the end are no key.
                if (text->toString()->trim()->length() > 0)
                    fault("ends inside a key");
                return;
            }
            if (c == LF)
                ++line;
            else if (keyLine == 0 && c > ' ')
                keyLine = line;
            printable = printable && (c == CR || c == LF || c == '\t' || (c >= 0x20 && c < 0x7F));
            text->append(static_cast<char16_t>(c));
        }
        if (in->available() <= 0) {
            fault("ends after a key");
            return; // nothing after the colon: not stored
        }
        Reference<String> key = text->toString()->trim();
        // A line without a colon runs into the next key; a flipped byte leaves a
        // character no key of this file has.
        if (!printable || key->length() == 0 || key->indexOf(u'\n') >= 0 || key->indexOf(u'\r') >= 0)
            fault("holds a line that is not key: value (line " + std::to_string(keyLine) + ")");
        propertyKeys[propertyCount] = key;

        text->setLength(0);
        while ((c = in->read()) >= 0 && c != CR && c != LF)
            text->append(static_cast<char16_t>(c));
        if (c == LF)
            ++line;
        propertyValues[propertyCount] = text->toString()->trim();
        ++propertyCount;
    }
    if (in->available() > 0)
        fault("holds more than " + std::to_string(MAX_PROPERTIES) + " entries");
}

Reference<String> MIDlet::getAppProperty(Reference<String> key) {
    if (!key)
        return nullptr;
    for (std::int32_t i = 0; i < propertyCount; ++i) {
        if (key->equals(propertyKeys[i]))
            return propertyValues[i];
    }
    return nullptr;
}

void MIDlet::notifyDestroyed() {
    destroyed = true;
}

void MIDlet::invokeDestroyApp(bool unconditional) {
    if (!destroyed)
        destroyApp(unconditional);
}

bool MIDlet::platformRequest(Reference<String> url) {
    if (!url)
        return false;
    return host::ShellServices::current().openBrowser(url->toUtf8());
}

} // namespace javax::microedition::midlet
