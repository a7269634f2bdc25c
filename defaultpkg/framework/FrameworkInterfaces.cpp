/*
 * Defines the __initialized flag of each of the sixteen framework interfaces, the only static each
 * one has, all starting false until that interface's __clinit sets it.
 */
#include "defaultpkg/framework/FrameworkInterfaces.h"

namespace defaultpkg {

// __clfinalize clears a flag again, so a later __clinit finds it false and sets it anew.
bool _IMainControl::__initialized = false;
bool ISoundManipulation::__initialized = false;
bool IFontSupport::__initialized = false;
bool ICustomKeySupport::__initialized = false;
bool IPersistenceSupport::__initialized = false;
bool _ICommandSupport::__initialized = false;
bool _ILanguageSupport::__initialized = false;
bool ICustomLanguageSupport::__initialized = false;
bool _ITextBoxSupport::__initialized = false;
bool ICustomTextBoxSupport::__initialized = false;
bool IListSupport::__initialized = false;
bool IThreadSupport::__initialized = false;
bool ICustomLifetimeSupport::__initialized = false;
bool ISplashSupport::__initialized = false;
bool IViewHandlerHooks::__initialized = false;
bool _IAppCanvas::__initialized = false;

} // namespace defaultpkg
