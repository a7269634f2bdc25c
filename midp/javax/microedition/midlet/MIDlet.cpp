#include "javax/microedition/midlet/MIDlet.h"

#include "com/velmora/platform/io/File.h"
#include "java/io/InputStream.h"
#include "java/lang/StringBuffer.h"
#include "javax/microedition/lcdui/Display.h"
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
    Reference<java::io::InputStream> in = file->read();

    propertyKeys = ArrayReference<Reference<String>>::create(MAX_PROPERTIES);
    propertyValues = ArrayReference<Reference<String>>::create(MAX_PROPERTIES);
    if (!in)
        return;

    Reference<StringBuffer> text(new StringBuffer(16));
    while (propertyCount < MAX_PROPERTIES && in->available() > 0) {
        text->setLength(0);
        int c;
        while ((c = in->read()) != COLON) {
            if (c < 0)
                return; // a key without its colon is not stored
            text->append(static_cast<char16_t>(c));
        }
        if (in->available() <= 0)
            return; // nothing after the colon: not stored
        propertyKeys[propertyCount] = text->toString()->trim();

        text->setLength(0);
        while ((c = in->read()) >= 0 && c != CR && c != LF)
            text->append(static_cast<char16_t>(c));
        propertyValues[propertyCount] = text->toString()->trim();
        ++propertyCount;
    }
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
