// The five text boxes that the views share, and the text each view gives its box: a
// loaded string named by the view table, or one built by the view's provider.
//
// A view's component (view table column 2): bits 0-7 its kind (1 = text box), bits 8-15
// the box 0-4, bits 16-23 k: loaded string 449 + k, or 0 for the provider's text.

#include "defaultpkg/ConstantHolders.h"
#include "defaultpkg/ui/TextBox.h"
#include "defaultpkg/ui/UiLocal.h"

namespace defaultpkg {

namespace {

struct BoxLayout {
    std::int32_t x, y, width, height, font, headerFont, moreCommand;
};

// Box 0 is the full screen's crawl; boxes 1-4 sit on the panels of the screens.
constexpr BoxLayout kBoxes[] = {
    {0, 0, 480, 320, CFonts::NAME, CFonts::DEFAULT, TextBox::NO_COMMAND},
    {54, 90, 372, 154, CFonts::NAME, CFonts::SMALL, Command::TEXT_BOX_MORE},
    {26, 88, 428, 146, CFonts::NAME, CFonts::SMALL, Command::TEXT_BOX_MORE},
    {54, 152, 372, 92, CFonts::NAME, CFonts::SMALL, Command::TEXT_BOX_MORE},
    {54, 92, 372, 124, CFonts::NAME, CFonts::DEFAULT, Command::TEXT_BOX_MORE},
};

} // namespace

void AppZEBKROX::_initTextBoxSupport() {
    for (std::int32_t i = 0; i < 5; ++i) {
        Ref<TextBox> box = i == 0 ? createTextBox_AutoPixelCenter() : createTextBox_Pixel();
        const BoxLayout& b = kBoxes[i];
        box->_init(element::pack(b.x, b.y, b.width, b.height), b.font, b.headerFont, b.moreCommand);
        _textBoxes[i] = box;
    }
}

AppZEBKROX::Ref<TextBox> AppZEBKROX::createTextBox_Pixel() {
    return new TextBox(TextBox::TYPE_PIXEL);
}

AppZEBKROX::Ref<TextBox> AppZEBKROX::createTextBox_AutoPixelCenter() {
    Ref<TextBox> box = new TextBox(TextBox::TYPE_PIXEL);
    box->setAutoScroll(true);
    box->centred = true;
    box->slideIn = true;
    return box;
}

AppZEBKROX::Ref<TextBox> AppZEBKROX::getTextBoxComponent() {
    const std::int32_t component = readDatabase(Table::VIEWS, _currentView, 2);
    if ((component & 0xFF) != Component::TEXT_BOX || _textBoxes == nullptr)
        return nullptr;
    const std::int32_t box = (component >> 8) & 0xFF;
    return box < _textBoxes->length ? _textBoxes[box] : nullptr;
}

void AppZEBKROX::_setUpTextBoxForCurrentState() {
    _textBox = getTextBoxComponent();
    if (_textBox == nullptr)
        return;
    const std::int32_t k = (readDatabase(Table::VIEWS, _currentView, 2) >> 16) & 0xFF;
    _textBox->_setText(k > 0 ? getString(Text::BOX_TEXTS + k) : Instance->_getCustomTextBoxText());
}

AppZEBKROX::Ref<java::lang::String> AppZEBKROX::_getCustomTextBoxText() {
    switch (_currentView) {
#define KROX_TEXT_PROVIDER_CASE(view)                                                                        \
    case View::view:                                                                                         \
        return getTextForView_##view();
        KROX_TEXT_BOX_VIEWS(KROX_TEXT_PROVIDER_CASE)
#undef KROX_TEXT_PROVIDER_CASE
    default:
        return nullptr;
    }
}

} // namespace defaultpkg
