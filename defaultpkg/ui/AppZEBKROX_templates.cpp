// The six screen templates every menu-side screen is drawn with. Each composes the
// whole frame back to front on `graphics`, with no item frame open, so every place
// below is a screen position: the background, the body (loading bar, alert box, text
// panel or list box), the title bar and the soft keys. They keep nothing between
// frames.

#include "defaultpkg/ui/TextBox.h"
#include "defaultpkg/ui/UiLocal.h"

namespace defaultpkg {

namespace {

constexpr PackedElement TEXT_PANEL = element::pack(32, 64, 416, 204);
constexpr PackedElement TEXT_UP_ARROW = element::pack(231, 68, 26, 18);
// Under the section header.
constexpr PackedElement SECTION_TEXT_UP_ARROW = element::pack(231, 130, 26, 18);
constexpr PackedElement TEXT_DOWN_ARROW = element::pack(231, 248, 26, 16);

// ListBoxKind of the two list screens.
constexpr std::int32_t LIST_KIND_MENU = 0;
constexpr std::int32_t LIST_KIND_LIST_BOX = 3;

void titleBar(const AppZEBKROX::Ref<java::lang::String>& title) {
    AppZEBKROX::paintTitleBar(title, 0);
}

} // namespace

void AppZEBKROX::paintProgressScreen(Ref<String> title, std::int32_t labelId, std::int32_t background) {
    paintBackground(background);
    if (title != nullptr)
        titleBar(title);
    paintLoadingBar(labelId, progressBar[1], progressBar[0]);
}

void AppZEBKROX::paintMessageScreen(Ref<String> title, Ref<String> text, std::int32_t background,
                                    bool buttons) {
    paintBackground(background);
    titleBar(title);
    paintAlertBox(text);
    paintButtons(buttons);
}

void AppZEBKROX::paintMessageScreen(Ref<String> title, std::int32_t background) {
    // The text was given to the view's box when the view was entered.
    Ref<TextBox> box = getTextBoxComponent();
    paintMessageScreen(title, box != nullptr ? box->_getText() : nullptr, background, false);
}

void AppZEBKROX::paintTextBoxScreen(Ref<String> title, std::int32_t background, bool portrait) {
    paintBackground(background);
    paintTextBox(TEXT_PANEL, TEXT_UP_ARROW, TEXT_DOWN_ARROW, portrait);
    titleBar(title);
    paintButtons(false);
}

void AppZEBKROX::paintSectionTextBoxScreen(Ref<String> title, Ref<String> section, std::int32_t page,
                                           std::int32_t count, std::int32_t background) {
    paintBackground(background);
    paintTextBox(TEXT_PANEL, SECTION_TEXT_UP_ARROW, TEXT_DOWN_ARROW, false);
    paintSectionHeader(section, page, count);
    titleBar(title);
    paintButtons(false);
}

void AppZEBKROX::paintListBoxScreen(Ref<String> title, std::int32_t background) {
    paintBackground(background);
    paintListBox(LIST_KIND_LIST_BOX, 0);
    titleBar(title);
    paintButtons(false);
}

void AppZEBKROX::paintMenuScreen(Ref<String> title, std::int32_t background) {
    paintBackground(background);
    titleBar(title);
    paintListBox(LIST_KIND_MENU, 0);
    paintButtons(false);
}

} // namespace defaultpkg
