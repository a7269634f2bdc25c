#pragma once
// The view controller: makes the one view and refuses every rotation, so the game
// keeps its landscape screen whatever way the device is held.

#include <memory>
#include <string>

namespace shell {

class Application;
class kroxView;

class kroxViewController {
public:
    explicit kroxViewController(Application& application) : application_(application) {}
    ~kroxViewController();

    // The view, made (loadView) on first use; null when its drawable failed.
    kroxView* view();
    const std::string& loadError() const { return loadError_; }

    void loadView();
    bool shouldAutorotateToInterfaceOrientation(int orientation) const { return false; }
    // Resizes the current screen for a rotation; never called, since rotation is refused.
    void willAnimateSecondHalfOfRotationFromInterfaceOrientation(int orientation);

private:
    Application& application_;
    std::unique_ptr<kroxView> view_;
    bool loaded_ = false;
    std::string loadError_;
};

} // namespace shell
