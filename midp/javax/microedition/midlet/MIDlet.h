#pragma once
// MIDlet: the base of the application object. The game class supplies startApp,
// pauseApp and destroyApp; the shell drives them (startApp once at launch, pauseApp
// on every suspension, invokeDestroyApp(false) at termination).
//
// The base loads the application-properties file, the project name + ".cfg" from the
// bundle, when it is constructed (the game passes its Config::PROJECT_NAME, set by
// its static initialisation), and answers getAppProperty from it. The file is lines of key, colon and
// value, one byte per character; see loadProperties. A missing file gives no
// properties; entries beyond the 100th are ignored. What kept the file from giving
// its entries whole is kept in propertyFault, for the application to say.
//
// Destroying the MIDlet releases the process-wide Display.
//
// It also keeps the destroyed flag (notifyDestroyed) that stops invokeDestroyApp
// from destroying twice, and hands web addresses to the system browser through the
// shell (host::ShellServices).

#include <cstdint>
#include <string>

#include "com/velmora/memory/ArrayReference.h"
#include "com/velmora/memory/Reference.h"
#include "java/lang/Object.h"
#include "java/lang/String.h"

namespace javax::microedition::midlet {

class MIDlet : public virtual java::lang::Object {
public:
    static constexpr std::int32_t MAX_PROPERTIES = 100;

    // `projectName` names the application-properties file.
    explicit MIDlet(com::velmora::memory::Reference<java::lang::String> projectName);
    ~MIDlet() override;

    virtual void destroyApp(bool unconditional) = 0;
    virtual void pauseApp() = 0;
    virtual void startApp() = 0;

    // The value of the first entry whose key equals `key` exactly, or null.
    com::velmora::memory::Reference<java::lang::String>
    getAppProperty(com::velmora::memory::Reference<java::lang::String> key);
    // Marks the MIDlet destroyed; ends nothing and calls nothing.
    void notifyDestroyed();
    // destroyApp(unconditional) unless the MIDlet was marked destroyed.
    void invokeDestroyApp(bool unconditional);
    // Hands `url` to the system browser; true when the system took it (only http and
    // https addresses are handed over).
    bool platformRequest(com::velmora::memory::Reference<java::lang::String> url);

    // Keys and values of the loaded entries, in file order; slots from propertyCount
    // on are null.
    com::velmora::memory::ArrayReference<com::velmora::memory::Reference<java::lang::String>> propertyKeys;
    com::velmora::memory::ArrayReference<com::velmora::memory::Reference<java::lang::String>> propertyValues;
    std::int32_t propertyCount;
    // Empty when the file gave all its entries; else the first fault: "is missing",
    // "is empty", "ends inside a key", "holds a line that is not key: value (line N)" (a key that takes in
    // a line break or a character outside the printable ASCII ones), "holds more than
    // 100 entries".
    std::string propertyFault;
    bool destroyed;

protected:
    // Fills the property arrays from the application-properties file. An entry is the
    // text up to the first ":" (line breaks included) as key and the text after it
    // up to CR, LF or the end of the file as value, each trimmed. A key cut off by
    // the end of the file, or a colon that is the file's last byte, stores nothing.
    void loadProperties(com::velmora::memory::Reference<java::lang::String> projectName);
};

} // namespace javax::microedition::midlet
