// Resource files and the resource buffer: resource names, the whole-file and
// entry-by-entry readers that fill resourceBuffer, and images from names or bytes.
//
// resourceBuffer has no owner: each reader fills it and its caller consumes it
// before the next reader runs. Readers report a missing file, a file longer than the
// buffer and data cut short as -1 and leave the buffer's later bytes as they were.

#include "defaultpkg/content/ContentLocal.h"
#include "java/lang/Class.h"
#include "javax/microedition/lcdui/Image.h"

namespace defaultpkg {

using java::io::DataInputStream;

namespace {

// An entry length, or -1 at the end of data.
std::int32_t readLength(DataInputStream& in) {
    int high = in.read();
    int low = in.read();
    if (high < 0 || low < 0)
        return -1;
    return (high << 8) | low;
}

} // namespace

// A Class has no identity, so any one opens the bundle's resources.
AppZEBKROX::Ref<DataInputStream> AppZEBKROX::openResourceStream(Ref<String> name) {
    Ref<java::lang::Class> resources(new java::lang::Class());
    Ref<java::io::InputStream> stream = resources->getResourceAsStream(name);
    if (stream == nullptr)
        return nullptr;
    return Ref<DataInputStream>(new DataInputStream(stream));
}

AppZEBKROX::Ref<java::lang::String> AppZEBKROX::getResourceFile(Ref<String> name) {
    Ref<String> rest = name;
    if (name->startsWith(Ref<String>(new String(u"/"))))
        rest = name->substring(1);
    return Ref<String>(new String(u"/")) + rest;
}

AppZEBKROX::Ref<javax::microedition::lcdui::Image> AppZEBKROX::loadImage(Ref<String> name) {
    return javax::microedition::lcdui::Image::createImage(name);
}

std::int32_t AppZEBKROX::loadResourceToResourceBuffer(Ref<String> name) {
    Ref<DataInputStream> in = openResourceStream(name);
    if (in == nullptr)
        return -1;
    std::int32_t capacity = resourceBuffer->length;
    std::int32_t size = 0;
    while (size < capacity) {
        int count = in->read(resourceBuffer, size, capacity - size);
        if (count <= 0)
            break;
        size += count;
    }
    // A file that fills the buffer must end there: a longer one would be cut.
    bool tooLong = size == capacity && in->read() >= 0;
    in->close();
    return tooLong ? -1 : size;
}

std::int32_t AppZEBKROX::loadResourceToResourceBuffer(Ref<String> name, std::int32_t index, bool hasHeader) {
    Ref<DataInputStream> in = openResourceStream(name);
    if (in == nullptr)
        return -1;
    std::int32_t result = -1;
    std::int32_t length = -1;
    if (!hasHeader || in->skipBytes(3) == 3)
        length = readLength(*in);
    for (std::int32_t i = 0; i < index && length > 0; ++i)
        length = in->skipBytes(length) == length ? readLength(*in) : -1;
    if (length == 0)
        result = 0;
    else if (length > 0 && length <= resourceBuffer->length)
        result = _readFully(in, resourceBuffer, 0, length);
    in->close();
    return result;
}

std::int32_t AppZEBKROX::_readFully(Ref<DataInputStream> stream, Array<std::int8_t> buffer,
                                    std::int32_t offset, std::int32_t length) {
    if (stream == nullptr)
        return -1;
    return stream->readFully(buffer, offset, length);
}

AppZEBKROX::Ref<javax::microedition::lcdui::Image>
AppZEBKROX::_createImageFromPngData(Array<std::int8_t> data, std::int32_t length) {
    return javax::microedition::lcdui::Image::createImage(data, 0, length);
}

} // namespace defaultpkg
