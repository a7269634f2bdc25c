// The career's composed texts on the sample strings: the intro line and its talker by
// scene, kind of scene and view, the announcer's draw, the decisions' labels and the
// comment count, the event confirmation's rules in order and the summary.

#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <set>
#include <string>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/Ids.h"
#include "defaultpkg/framework/Clock.h"
#include "defaultpkg/match/Wrestler.h"
#include "java/lang/StringBuffer.h"
#include "support/FixedRandom.h"
#include "support/SampleGameTest.h"
#include "support/Strings.h"

namespace {

using A = defaultpkg::AppZEBKROX;
namespace View = defaultpkg::View;
namespace CutScene = defaultpkg::CutScene;
using krox::test::str;
using testing_support::FixedRandom;

// Every test starts from a career game with one created wrestler, Ace, against Rook, with the
// player on brand 0 and the opponent on brand 1, in venue 0 and rule set 0, on camera 5 and in the
// GameIntro view.
class CareerTextsTest : public testing_support::SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        // A fatal failure in the base setup means the game may not be loaded, so the assignments
        // below are skipped rather than run against it.
        if (HasFatalFailure())
            return;
        A::initializeCawEditorAndCaws();
        A::selectedGameMode = 0; // career
        A::cawCount = 1;
        A::selectedCawIndex = 0;
        A::CAW_NAME[0] = str(u"Ace");
        A::player->name = str(u"Ace");
        A::player->brand = 0;
        A::opponent->name = str(u"Rook");
        A::opponent->brand = 1;
        A::matchVenue = 0;
        A::matchRules = 0;
        A::difficultyLevel = 1;
        A::cameraNum = 5;
        A::_currentView = View::GameIntro;
    }
    // Reads a raw string by id, so expectations can name a bundle entry instead of repeating its
    // text.
    static std::string s(int id) { return A::getString(id)->toUtf8(); }
    static std::string intro() { return A::getTextForView_GameIntro()->toUtf8(); }
    // introTalkerName is set as a side effect of composing the intro, so the tests always call
    // intro() before reading it.
    static std::string talker() { return A::introTalkerName->toUtf8(); }
};

// Entrance scenes: each scene id picks its own talker and line, and a scene outside the table
// gives an empty text with the announcer's label.
TEST_F(CareerTextsTest, TheAnnouncersLinesByScene) {
    A::currentCutSceneType = 0;
    const struct {
        int scene;
        const char* talker;
        const char* text;
    } cases[] = {
        {CutScene::SPECIAL_MATCH_INTRO, "Trainer:", "A special match tonight! Ace faces Rook!"},
        {CutScene::BRAND1_FIRST_MATCH, "Announcer:", "The champion is here! Make way for Ace!"},
        {CutScene::BRAND0_FIRST_MATCH, "Announcer:", "The champion is here! Make way for Ace!"},
        {CutScene::SUMMER_FIRST_MATCH, "Manager:", "A title match! Ace against Rook!"},
        {CutScene::WINTER_FIRST_MATCH, "Manager:", "The big night at Vrek! Ace against Rook!"},
        {CutScene::WINTER_TITLE_INTRO, "Manager:", "The final match! Ace and Rook for the title!"},
        {CutScene::CAREER_OPENING, "Announcer:", ""}, // not an entrance scene
    };
    for (const auto& c : cases) {
        A::currentCutScene = c.scene;
        // Alternating the type between 0 and 1 by scene parity covers both entrance kinds with a
        // single expected text per scene.
        A::currentCutSceneType = c.scene % 2; // both entrance kinds alike
        EXPECT_EQ(intro(), c.text) << c.scene;
        EXPECT_EQ(talker(), c.talker) << c.scene;
    }
}

TEST_F(CareerTextsTest, AnOrdinaryMatchDrawsItsLineByVenueAndBrands) {
    A::currentCutSceneType = 0;
    A::currentCutScene = CutScene::MATCH_INTRO;
    // Returns the set of base string ids that the seven fixed seeds drew for one venue, brand pair
    // and game mode, so a test sees the whole pool a case can choose from, not one draw.
    auto drawn = [](int venue, int playerBrand, int opponentBrand, bool career) {
        A::selectedGameMode = career ? 0 : 1;
        A::matchVenue = venue;
        A::player->brand = playerBrand;
        A::opponent->brand = opponentBrand;
        std::set<int> lines;
        // The seeds include a negative value and both int extremes, so the draw's handling of sign
        // and of INT_MIN is exercised as well as small values.
        for (int r : {0, 1, 2, 5, -7, INT_MIN, INT_MAX}) {
            defaultpkg::Clock::_Random = new FixedRandom(r);
            A::getTextForView_GameIntro();
            // The composed text is read back from A::sb, the buffer the compose left filled, not
            // from the returned string.
            const std::string text = A::sb->toString()->toUtf8();
            // Which base string it came from: compose each and compare.
            for (int id = 347; id <= 353; ++id) {
                // Each candidate id is rebuilt with the same seven tags the game fills, and any
                // candidate whose result equals the drawn text is counted as its source.
                auto b = A::initStringBuffer(A::getString(id));
                A::expandTag(b, 0, A::player->name);
                A::expandTag(b, 1, A::opponent->name);
                A::expandTag(b, 2, A::venueName(playerBrand));
                A::expandTag(b, 3, A::venueName(opponentBrand));
                A::expandTag(b, 4, A::venueName(venue));
                A::expandTag(b, 5, A::getString(238 + A::matchRules));
                A::expandTag(b, 6, A::titleName(playerBrand));
                if (b->toString()->toUtf8() == text)
                    lines.insert(id);
            }
        }
        return lines;
    };
    // With the amateur brand 6 in venue 6, only id 349 is ever drawn, whatever the seed.
    EXPECT_EQ(drawn(6, 6, 0, true), (std::set<int>{349}));
    // Different brands in venue 1 share the three-line pool of ids 347 to 349.
    EXPECT_EQ(drawn(1, 0, 1, true), (std::set<int>{347, 348, 349}));
    EXPECT_EQ(drawn(3, 0, 0, true), (std::set<int>{350, 351}));
    EXPECT_EQ(drawn(5, 1, 1, true), (std::set<int>{350, 351}));
    EXPECT_EQ(drawn(4, 0, 1, true), (std::set<int>{352, 353}));
    // Outside the career the venue and brands are ignored, and the pool is 347 to 349 as in an
    // ordinary career match.
    EXPECT_EQ(drawn(6, 0, 1, false), (std::set<int>{347, 348, 349})) << "outside the career";
    EXPECT_EQ(drawn(2, 0, 2, false), (std::set<int>{347, 348, 349}));

    // The smallest int draws as its magnitude: 2^31 mod 3 = 2, mod 2 = 0.
    defaultpkg::Clock::_Random = new FixedRandom(INT_MIN);
    A::selectedGameMode = 0;
    A::matchVenue = 0;
    A::player->brand = 0;
    A::opponent->brand = 1;
    // INT_MIN into the three-line pool: remainder 2 selects the third line.
    EXPECT_EQ(intro(), "Let the match begin! Ace versus Rook!");
    A::matchVenue = 3;
    // Venue 3 uses a two-line pool, where the remainder 0 from INT_MIN selects the first line,
    // which names each wrestler's brand.
    EXPECT_EQ(intro(), "Ace of Vrek against Rook of Zorvande!");
}

// Type 2 scenes speak their lines from currentCutSceneFirstLine onward; the camera shot and the
// man-in-suit flag decide who is named as the speaker.
TEST_F(CareerTextsTest, DialogueQuestionAndCommentByViewAndShot) {
    A::currentCutSceneType = 2;
    A::currentCutScene = CutScene::CAREER_OPENING;
    A::currentCutSceneFirstLine = 354;
    A::currentCutSceneLine = 0;
    A::isCutSceneInteractiveDecision = false;
    A::useManInSuitInDialog = false;
    // Camera 5 names the player as the speaker of the first line.
    EXPECT_EQ(intro(), "Welcome to the gym, Ace. Every wrestler starts here.");
    EXPECT_EQ(talker(), "Ace:");
    A::cameraNum = 13;
    intro();
    EXPECT_EQ(talker(), "Rook:") << "shot 13 without the man in suit: the opponent";
    A::cameraNum = 15;
    intro();
    EXPECT_EQ(talker(), "Rook:") << "and shot 15";
    A::cameraNum = 15;
    // With the man in suit, shot 15 names the announcer instead of the opponent.
    A::useManInSuitInDialog = true;
    intro();
    EXPECT_EQ(talker(), "Announcer:");

    A::isCutSceneInteractiveDecision = true;
    // With the decision flag set, the GameIntro view shows the question, entry 360.
    EXPECT_EQ(intro(), s(360));
    A::_currentView = View::GameIntroDecisionComment; // the comment, flag or not
    A::selectedIntroDecisionList = 1;
    // In the comment view, answer 1 gives entry 363.
    EXPECT_EQ(intro(), s(363));

    // Scene 7: the first comment names the brand joined, the second the answer alone.
    A::currentCutScene = CutScene::BRAND_CHOICE;
    const struct {
        int answer, comment;
        std::string text;
    } brand[] = {{0, 0, "Zorvande it is. I am ready."},
                 {1, 0, "Vrek it is. I am ready."},
                 {0, 1, s(383)},
                 {1, 1, s(384)}};
    // The brand choice is covered in both dimensions: answer 0 or 1 by comment 0 or 1.
    for (const auto& c : brand) {
        A::selectedIntroDecisionList = c.answer;
        A::currentGameIntroDecisionComment = c.comment;
        EXPECT_EQ(intro(), c.text) << c.answer << " " << c.comment;
    }

    // A scene without a decision, or an unknown kind, gives an empty text, never the
    // last one composed.
    A::currentCutScene = CutScene::SUMMER_TITLE_BEFORE;
    // A scene with no decision gives an empty string in the comment view; the test checks this so
    // that text left in the buffer from the last compose cannot leak through.
    EXPECT_EQ(intro(), "");
    A::_currentView = View::GameIntroDecision;
    EXPECT_EQ(intro(), "");
    // 7 is not a handled kind of scene, so it must also give an empty text.
    A::currentCutSceneType = 7;
    EXPECT_EQ(intro(), "");

    // The tutorial: who talks follows playerTalking.
    A::currentCutSceneType = 3;
    A::currentCutSceneFirstLine = 357;
    A::playerTalking = false;
    EXPECT_EQ(intro(), "Ace, running attacks, dives and holds win matches too.");
    EXPECT_EQ(talker(), "Rook:");
}

TEST_F(CareerTextsTest, DecisionLabelsAndComments) {
    const struct {
        int scene;
        const char* first;
        const char* second;
    } cases[] = {
        {CutScene::CAREER_OPENING, "Yes", "No"},
        {CutScene::BRAND_CHOICE, "Join Zorvande", "Join Vrek"},
        {CutScene::AUTUMN_TITLE_WON, "Join Zorvande", "Join Vrek"},
        {CutScene::AUTUMN_TITLE_LOST, "Join Zorvande", "Join Vrek"},
        {CutScene::BRAND0_THIRD_LESSON, "Yes", "No"},
    };
    for (const auto& c : cases) {
        A::currentCutScene = c.scene;
        // Each of these scenes offers exactly two choices, so labels 0 and 1 cover the whole list.
        EXPECT_EQ(A::Instance->getListItemCount_IntroDecisionList(), 2);
        EXPECT_EQ(A::Instance->getListItemLabel_IntroDecisionList(0)->toUtf8(), c.first) << c.scene;
        EXPECT_EQ(A::Instance->getListItemLabel_IntroDecisionList(1)->toUtf8(), c.second) << c.scene;
    }

    // Predicate 39: more comments while the index is below the count - 1.
    const struct {
        int index, total;
        bool more;
    } more[] = {{0, 2, true}, {1, 2, false}, {0, 1, false}, {0, 0, false}};
    // Worked cases: 0 of 2 still has more, 1 of 2 is the last, and a count of 0 gives false
    // because 0 is not below -1.
    for (const auto& c : more) {
        A::currentGameIntroDecisionComment = c.index;
        A::totalGameIntroDecisionComments = c.total;
        EXPECT_EQ(A::Instance->hook_isMoreGameIntroDecisionComments(), c.more) << c.index << "/" << c.total;
    }
    A::currentGameIntroDecisionComment = 0;
    // Next moves the comment index up by exactly one.
    A::Instance->hook_nextGameIntroDecisionComment();
    EXPECT_EQ(A::currentGameIntroDecisionComment, 1);
}

// Every line of scenes 1-28, with the brand each is played under, names no raw tag and
// not the training gym.
TEST_F(CareerTextsTest, EveryCareerLineReadsRight) {
    A::opponent->brand = 1;
    // Every scene from 1 to 28 is composed under both of the brands its path can have, so no tag
    // is left unexpanded.
    for (int scene = 1; scene <= 28; ++scene) {
        // Up to scene 7 the wrestler is an amateur; then brand 1 or 0 by the scene's path.
        const int brands[] = {scene <= 7 ? 6 : 0, scene <= 7 ? 6 : 1};
        for (int brand : brands) {
            A::player->brand = brand;
            A::currentCutScene = scene;
            for (int type : {0, 2}) {
                A::currentCutSceneType = type;
                // The venue follows the brand, or venue 6 while the wrestler is an amateur.
                A::matchVenue = scene <= 7 ? 6 : brand;
                for (int line = 354; line <= 407; ++line) {
                    A::currentCutSceneFirstLine = line;
                    A::currentCutSceneLine = 0;
                    for (bool question : {false, true})
                        for (int view : {View::GameIntro, View::GameIntroDecisionComment})
                            for (int answer : {0, 1})
                                for (int comment : {0, 1}) {
                                    A::isCutSceneInteractiveDecision = question;
                                    A::_currentView = view;
                                    A::selectedIntroDecisionList = answer;
                                    A::currentGameIntroDecisionComment = comment;
                                    const std::string text = intro();
                                    EXPECT_EQ(text.find('{'), std::string::npos)
                                        << scene << " " << line << ": " << text;
                                    // s(262) is the gym's name, which no career line may contain.
                                    EXPECT_EQ(text.find(s(262)), std::string::npos)
                                        << scene << " " << line << ": " << text;
                                }
                    // For type 0 only the first line id, 354, is tried; the whole range of lines
                    // is walked only for type 2.
                    if (type == 0)
                        break;
                }
            }
            // The decision labels are checked for every scene and brand as well as the texts.
            for (int i : {0, 1})
                EXPECT_EQ(A::Instance->getListItemLabel_IntroDecisionList(i)->toUtf8().find('{'),
                          std::string::npos);
        }
    }
}

TEST_F(CareerTextsTest, TheEventConfirmationsRulesInOrder) {
    A::matchRules = 2;
    const std::string match = "Your next match is against Rook.|Rules: Weapons";
    // Each row shows one rule winning over the ones after it: the event rows with opponent index
    // 10 are chosen by the counts of matches played, then scene-specific notices apply, then
    // stages 19 and 24 give a notice by brand when the stage has progressed; any other case falls
    // back to the next-match line.
    const struct {
        int opponentIndex, scene, stage;
        bool progressed;
        int brand, kavorath, beldrakon;
        std::string text;
    } cases[] = {
        {10, 1, 19, true, 1, 1, 0, "Ace, the summer event is here. Win to make your name."},
        {10, 7, 5, false, 0, 2, 1, "Ace, the autumn event is here. The crowd is waiting."},
        {10, 0, 5, false, 0, 2, 2, "Ace, the winter event is here. Only the best are invited."},
        {0, 1, 19, true, 1, 0, 0, s(92)},
        {0, 7, 19, true, 1, 0, 0, s(96)},
        {0, 8, 19, true, 1, 0, 0, "Ace, a rival wants to talk to you."},
        {0, 11, 19, true, 1, 0, 0, "Ace, the champion has noticed you."},
        {0, 9, 19, true, 1, 0, 0, "Ace, a lesson is planned before your next match."},
        {0, 12, 19, true, 1, 0, 0, "Ace, another lesson is planned before your next match."},
        {0, 0, 19, true, 1, 0, 0, s(101)},
        {0, 0, 19, true, 0, 0, 0, s(102)},
        {0, 0, 19, false, 1, 0, 0, match},
        {0, 0, 24, true, 1, 0, 0, s(103)},
        {0, 0, 24, true, 0, 0, 0, s(104)},
        {0, 0, 24, false, 0, 0, 0, match},
        {3, 32, 2, false, 6, 0, 0, match},
    };
    for (const auto& c : cases) {
        A::careerOpponentIndex = c.opponentIndex;
        A::currentCutScene = c.scene;
        // The progress and brand arrays hold int8 values, so the int cases are narrowed to that
        // type explicitly.
        A::CAW_CAREER_PROGRESS[0] = static_cast<std::int8_t>(c.stage);
        A::CAW_CAREER_PROGRESSED[0] = c.progressed;
        A::CAW_BRAND[0] = static_cast<std::int8_t>(c.brand);
        A::CAW_KAVORATH_MATCHES_PLAYED[0] = c.kavorath;
        A::CAW_BELDRAKON_MATCHES_PLAYED[0] = c.beldrakon;
        EXPECT_EQ(A::Instance->getTextForView_EventConfirmation()->toUtf8(), c.text)
            << c.opponentIndex << " scene " << c.scene << " stage " << c.stage;
    }
}

TEST_F(CareerTextsTest, TheSummarysFiveTags) {
    A::difficultyLevel = 2;
    A::matchRules = 4;
    A::matchVenue = 5;
    // The tags are the three centred name lines, then the difficulty, rules and venue lines, each
    // built from the values set just above.
    EXPECT_EQ(A::Instance->getTextForView_Summary()->toUtf8(),
              "{c}Ace|{c}against|{c}Rook||Difficulty: Hard|Rules: Submission|Venue: Maxoreon");
}

// A title star is a stage of the career that fame reaches, after a match won or lost
// alike: the unlock notice at one claims no title.
TEST_F(CareerTextsTest, TheNoticeOfACareerStageReachedClaimsNoTitle) {
    // Only reward kind 3 has an icon, so the notice describes that kind of unlock alone.
    for (int kind = 0; kind < 4; ++kind)
        A::REWARD_ICON_COUNT[kind] = kind == 3 ? 1 : 0;
    std::string notice = A::Instance->getTextForView_SomethingUnlocked()->toUtf8();
    // A non-empty notice keeps the two absence checks below from passing on an empty string.
    EXPECT_NE(notice, "");
    for (char& c : notice)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(notice.find("champion"), std::string::npos) << notice;
    EXPECT_EQ(notice.find("title"), std::string::npos) << notice;
}

} // namespace
