// Who speaks each line of the cut scenes, on the built bundle: every dialogue scene of
// the career (with each answer of its decision) and every dialogue of the tutorials is
// played through the intro director as the intro views run it (Next on each line, the
// answer chosen, Next on each comment), and each text box shown is matched with its
// entry of data/strings/en.txt, whose mark says who speaks it. A line marked for the
// player must appear under the player's name, the opponent's under the opponent's,
// the person in a suit's under a suit's title, and a question or an alert on the panel,
// without a name. Every marked line is shown by some scene.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/Ids.h"
#include "defaultpkg/framework/Clock.h"
#include "defaultpkg/match/CutScenes.h"
#include "defaultpkg/match/EntrancePaths.h"
#include "defaultpkg/match/TutorialSteps.h"
#include "defaultpkg/match/Wrestler.h"
#include "defaultpkg/ui/TextBox.h"
#include "support/IntroFixture.h"
#include "support/SampleGameTest.h"
#include "support/Strings.h"
#include "tools/bundle/Strings.h"

namespace {

using A = defaultpkg::AppZEBKROX;
using bundle::Speaker;
namespace View = defaultpkg::View;
namespace Trigger = defaultpkg::Trigger;
namespace cutscene = defaultpkg::cutscene;
using krox::test::str;

// The line that asks for another try at a hold (the wrestler's bout logic asks for it).
constexpr int HOLD_RETRY_LINE = 510;

// A text box the scene showed: its text, the name above it, and whether it stood on
// the panel (a question or an alert), where no name is drawn.
struct Shown {
    std::string text, name;
    bool panel;
};

// `text` is `pattern` with each placeholder "{n}" standing for any run of characters.
bool fills(const std::string& pattern, const std::string& text) {
    std::vector<std::string> pieces{""};
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{') {
            const std::size_t close = pattern.find('}', i);
            if (close != std::string::npos && close > i + 1 &&
                isdigit(static_cast<unsigned char>(pattern[i + 1]))) {
                pieces.emplace_back();
                i = close;
                continue;
            }
        }
        pieces.back() += pattern[i];
    }
    if (pieces.size() == 1)
        return text == pattern;
    if (text.compare(0, pieces.front().size(), pieces.front()) != 0 || text.size() < pieces.back().size() ||
        text.compare(text.size() - pieces.back().size(), pieces.back().size(), pieces.back()) != 0)
        return false;
    std::size_t at = pieces.front().size();
    for (std::size_t k = 1; k + 1 < pieces.size(); ++k) {
        at = text.find(pieces[k], at);
        if (at == std::string::npos)
            return false;
        at += pieces[k].size();
    }
    return at + pieces.back().size() <= text.size();
}

class DialogueSpeakersTest : public testing_support::SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        if (HasFatalFailure())
            return;
        for (const bundle::StringEntry& e :
             bundle::readStrings(std::string(KROX_SOURCE_DIR) + "/data/strings/en.txt"))
            if (e.speaker != Speaker::None)
                marked[e.id] = e;
        A::player->name = str(u"ACE");
        A::opponent->name = str(u"ROOK");
        A::player->brand = 0;
        A::opponent->brand = 1;
        A::matchVenue = 0;
        A::SCENE = 0;
        A::createSceneLights();
        A::additionalModelSwitched = false;
        A::matchRules = defaultpkg::MatchRule::STANDARD;
        A::_clock->_time = 1000;
        A::gameClock->_time = 1000;
    }

    // Notes the intro's text box when a new one is up.
    void note(std::vector<Shown>& shown) {
        if (!A::introTBoxOn || A::introTBox == nullptr || A::introTBox.get() == lastBox)
            return;
        lastBox = A::introTBox.get();
        const bool panel = A::isCutSceneInteractiveDecision || A::isCutSceneAlert;
        shown.push_back({A::introTBox->_getText()->toUtf8(), A::introTalkerName->toUtf8(), panel});
    }

    // Cut scene `id` played to its end as the intro views run it, `answer` chosen at its
    // decision: Next on each line (view 9), the answer (view 52), Next on each comment
    // (view 53, its junction: another comment or back to view 9).
    std::vector<Shown> play(int id, int answer) {
        std::vector<Shown> shown;
        lastBox = nullptr;
        A::_currentView = View::GameIntro;
        A::_lastTrigger = Trigger::NONE;
        A::launchCutScene(id);
        note(shown);
        for (int f = 0; f < 2000; ++f) {
            testing_support::directIntroFrame();
            note(shown);
            if (A::_lastTrigger == Trigger::LOADED) {
                A::Instance->hook_exitIntroState();
                A::_lastTrigger = Trigger::NONE;
                return shown;
            }
            if (A::_lastTrigger == Trigger::DECISION_REACHED) {
                A::_lastTrigger = Trigger::NONE;
                A::_currentView = View::GameIntroDecision;
                continue;
            }
            if (A::_currentView == View::GameIntroDecision && A::isCutSceneInteractiveDecision) {
                A::selectedIntroDecisionList = answer;
                A::Instance->hook_nextIntroState();
                A::_currentView = View::GameIntroDecisionComment;
            } else if (A::_currentView == View::GameIntroDecisionComment && A::introTBoxOn) {
                if (A::Instance->hook_isMoreGameIntroDecisionComments()) {
                    A::Instance->hook_nextGameIntroDecisionComment();
                } else {
                    A::Instance->hook_exitGameIntroDecision();
                    A::_currentView = View::GameIntro;
                }
            } else if (A::_currentView == View::GameIntro && A::introTBoxOn &&
                       (A::introState == 17 || A::introState == 27 || A::introState == 28)) {
                A::Instance->hook_nextIntroState();
            }
            note(shown);
        }
        ADD_FAILURE() << "cut scene " << id << " did not end";
        return shown;
    }

    // The marked entry whose text the box shows; nullptr (and a failure) for none or several.
    const bundle::StringEntry* entryOf(const Shown& s, const std::string& where) {
        const bundle::StringEntry* found = nullptr;
        for (const auto& [id, e] : marked) {
            if (!fills(e.text, s.text))
                continue;
            if (found != nullptr) {
                ADD_FAILURE() << where << ": \"" << s.text << "\" is both " << found->id << " and " << id;
                return nullptr;
            }
            found = &e;
        }
        if (found == nullptr)
            ADD_FAILURE() << where << ": \"" << s.text << "\" is no line with a speaker's mark";
        return found;
    }

    // Each box against its line's mark.
    void expectSpeakers(const std::vector<Shown>& shown, const std::string& where) {
        const std::set<std::string> suits = {s(defaultpkg::Text::TALKER_ANNOUNCER) + ":",
                                             s(defaultpkg::Text::TALKER_TRAINER) + ":",
                                             s(defaultpkg::Text::TALKER_MANAGER) + ":"};
        for (std::size_t n = 0; n < shown.size(); ++n) {
            const Shown& b = shown[n];
            const std::string at = where + ", box " + std::to_string(n);
            const bundle::StringEntry* e = entryOf(b, at);
            if (e == nullptr)
                continue;
            seen.insert(e->id);
            const std::string line = at + " (" + std::to_string(e->id) + " \"" + b.text + "\", marked " +
                                     bundle::speakerName(e->speaker) + ")";
            switch (e->speaker) {
            case Speaker::Panel:
                EXPECT_TRUE(b.panel) << line << " is spoken under " << b.name;
                break;
            case Speaker::Player:
                EXPECT_FALSE(b.panel) << line;
                EXPECT_EQ(b.name, "ACE:") << line;
                break;
            case Speaker::Opponent:
                EXPECT_FALSE(b.panel) << line;
                EXPECT_EQ(b.name, "ROOK:") << line;
                break;
            case Speaker::Suit:
                EXPECT_FALSE(b.panel) << line;
                EXPECT_TRUE(suits.count(b.name)) << line << " is spoken under " << b.name;
                break;
            case Speaker::None:
                break;
            }
        }
    }

    static std::string s(int id) { return A::getString(id)->toUtf8(); }

    std::map<int, bundle::StringEntry> marked;
    std::set<int> seen;
    const defaultpkg::TextBox* lastBox = nullptr;
};

TEST_F(DialogueSpeakersTest, EveryLineOfEveryCutSceneUnderItsSpeakersName) {
    int scenes = 0;
    for (int id = 0; id < cutscene::COUNT; ++id) {
        const cutscene::Scene& scene = cutscene::kScenes[static_cast<std::size_t>(id)];
        if (scene.type != cutscene::DIALOGUE)
            continue;
        ++scenes;
        for (int answer : {0, 1}) {
            const std::vector<Shown> shown = play(id, answer);
            const std::string where = "scene " + std::to_string(id) + ", answer " + std::to_string(answer);
            // The lines, then the question and the comments of a decision.
            const std::size_t boxes = static_cast<std::size_t>(scene.lines) +
                                      (scene.decisionLine >= 0 ? 2 : 0) +
                                      (id == cutscene::TWO_COMMENT_SCENE ? 1 : 0);
            EXPECT_EQ(shown.size(), boxes) << where;
            expectSpeakers(shown, where);
            if (scene.decisionLine < 0)
                break;
        }
    }
    EXPECT_EQ(scenes, 19);

    // The tutorials' dialogues, said by the trainer alone.
    std::vector<std::pair<int, int>> dialogues = {{defaultpkg::tutorial::PIN_DIALOGUE_AFTER_STOMPS, 2},
                                                  {defaultpkg::tutorial::PIN_DIALOGUE_RETRY, 1},
                                                  {HOLD_RETRY_LINE, 1}};
    for (const defaultpkg::tutorial::Step& step : defaultpkg::tutorial::kSteps)
        if (step.dialogue >= 0)
            dialogues.emplace_back(step.dialogue, step.lines);
    for (const auto& [first, count] : dialogues) {
        A::tutorialDialogueFirstStringIndex = first;
        A::tutorialDialogueCount = count;
        A::tutorialPositionReset = false;
        A::tutorialAnimationReset = false;
        const std::vector<Shown> shown = play(defaultpkg::CutScene::TUTORIAL_1, 0);
        const std::string where = "the tutorial's dialogue from " + std::to_string(first);
        EXPECT_EQ(shown.size(), static_cast<std::size_t>(count)) << where;
        expectSpeakers(shown, where);
    }

    for (const auto& [id, e] : marked)
        EXPECT_TRUE(seen.count(id)) << id << " is marked (" << bundle::speakerName(e.speaker)
                                    << ") but no scene shows it";
}

} // namespace
