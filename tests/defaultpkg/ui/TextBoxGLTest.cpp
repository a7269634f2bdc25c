// A long text of the sample bundle in text box 1 on the real screen surface: its first
// page, and the next after nextPage, against golden images.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/StaticData.h"
#include "defaultpkg/ui/TextBox.h"
#include "java/lang/StringBuffer.h"
#include "support/Golden.h"
#include "support/SampleGameGLTest.h"

namespace {

using defaultpkg::AppZEBKROX;
using defaultpkg::TextBox;
using A = AppZEBKROX;

class TextBoxGLTest : public krox::test::SampleGameGLTest {
protected:
    void SetUp() override {
        SampleGameGLTest::SetUp();
        if (HasFatalFailure())
            return;
        A::_initTextBoxSupport();
    }

    // The screen behind the box: a dark ground and a panel around box 1.
    host::Frame paint(const char* name) {
        A::prePaint(surface);
        A::useItem(0x101826);
        A::setColor(A::graphics, 0x3A5488);
        A::fillRect(A::graphics, 42, 78, 396, 178);
        A::setColor(A::graphics, 0x1C2A48);
        A::fillRect(A::graphics, 44, 80, 392, 174);
        A::_textBoxes[1]->paint(A::graphics);
        host::Frame f = frame();
        if (const char* directory = std::getenv("KROX_KEEP_FRAMES"))
            f.writePng(std::string(directory) + "/" + name + ".png");
        return f;
    }
};

TEST_F(TextBoxGLTest, ALongTextPagesThroughBoxOne) {
    // The four help pages as one text.
    com::velmora::memory::Reference<java::lang::StringBuffer> text = new java::lang::StringBuffer(256);
    for (int id = 332; id <= 335; ++id) {
        ASSERT_NE(A::getString(id), nullptr);
        if (id > 332)
            text->append(u'|');
        text->append(A::getString(id));
    }
    com::velmora::memory::Reference<TextBox> box = A::_textBoxes[1];
    box->_setText(text->toString());
    ASSERT_TRUE(box->canScrollDown());
    EXPECT_EQ(box->_getMoreCommand(), defaultpkg::Command::TEXT_BOX_MORE);
    EXPECT_TRUE(testing_support::matchesGolden(paint("text-box-page-1"), "text-box-page-1"));
    const int firstPage = TextBox::_visibleLineCount;
    box->nextPage();
    EXPECT_EQ(TextBox::_firstVisibleLine, firstPage - 1);
    EXPECT_TRUE(testing_support::matchesGolden(paint("text-box-page-2"), "text-box-page-2"));
}

} // namespace
