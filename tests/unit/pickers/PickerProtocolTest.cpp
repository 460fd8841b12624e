// The modal protocol every picker shares, run for each picker: picks, every way of closing, the
// guard after opening, re-opening on another cell, the delayed close, hold-to-mirror, and silence
// once the owner is gone.
#include "PickerAdapters.h"
#include "support/RunMessagesUntil.h"

using namespace pickers_test;

namespace
{
template <typename Adapter>
struct PickerProtocol : ::testing::Test
{
    using Picker = typename Adapter::Picker;

    PickerStage stage;
    CellColumn column { stage.tab, Adapter::columnX };
    std::unique_ptr<Picker> picker = std::make_unique<Picker>();
    std::shared_ptr<PickLog> log = std::make_shared<PickLog>();
    int clicks = 0;
    int mirrors = 0;

    void SetUp() override
    {
        stage.tab.addChildComponent (*picker);
        Adapter::configure (*picker);
        picker->onCellClicked = [this] { ++clicks; };
        picker->onHoldMirror = [this] { ++mirrors; };
    }

    void TearDown() override
    {
        picker.reset();
        pump();
        EXPECT_EQ (modalCount(), 0);
    }

    void open (int row = 2) { Adapter::open (*picker, column, row, log); }

    bool isOpen() const { return picker->isVisible() && picker->isCurrentlyModal (false); }

    // The owner's answer to a press on a column cell: toggle on the anchor, re-open elsewhere.
    void pressColumnCell (int row)
    {
        ASSERT_TRUE (press (column[row])) << "column cells keep receiving presses while the picker is open";
        if (picker->isVisible() && picker->anchor == &column[row])
            picker->exitModalState (-1);
        else
            open (row);
    }
};

using Pickers = ::testing::Types<PatternPicker, ClockPicker, ShapePicker, LockPicker, LengthPicker, OctavePicker, OutputPicker>;

struct PickerNames
{
    template <typename T>
    static std::string GetName (int) { return T::name; }
};
} // namespace

TYPED_TEST_SUITE (PickerProtocol, Pickers, PickerNames);

TYPED_TEST (PickerProtocol, OpensModalOverTheColumn)
{
    this->open();
    EXPECT_TRUE (this->isOpen());
    EXPECT_EQ (modalCount(), 1);
    EXPECT_FALSE (this->picker->getBounds().isEmpty());
    EXPECT_TRUE (this->log->values.empty());
}

TYPED_TEST (PickerProtocol, EachCloseReportsMinusOneOnce)
{
    struct Case
    {
        const char* how;
        std::function<void (PickerProtocol<TypeParam>&)> close;
    };
    const Case cases[] = {
        { "outside press", [] (auto& t) { press (t.stage.tab); } },
        { "Escape", [] (auto& t) { EXPECT_TRUE (t.picker->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey))); } },
        { "press on the anchor", [] (auto& t) { t.pressColumnCell (2); } },
        { "owner closes all", [] (auto& t) { t.picker->exitModalState (-1); } },
        { "delayed close", [] (auto& t)
          {
              t.picker->closeTimer.startTimer (TessarinKovo::DelayedModalClose::closeDelayMs);
              runMessagesUntil ([&t] { return ! t.picker->isVisible(); }, TessarinKovo::DelayedModalClose::closeDelayMs + 10000);
          } },
    };
    for (const auto& c : cases)
    {
        this->log->values.clear();
        this->open();
        this->stage.afterGuard();
        c.close (*this);
        pump();
        EXPECT_FALSE (this->picker->isVisible()) << c.how;
        EXPECT_EQ (modalCount(), 0) << c.how;
        EXPECT_EQ (this->log->values, std::vector<int> { -1 }) << c.how;
        pump (60);
        EXPECT_EQ (this->log->closes(), 1) << c.how << ": no second report";
    }
}

TYPED_TEST (PickerProtocol, PressesRightAfterOpeningAreIgnored)
{
    this->open();
    this->stage.clock.now += TessarinKovo::PickerOverlay::openGuardMs - 1;
    EXPECT_FALSE (press (this->stage.tab));
    EXPECT_TRUE (this->picker->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey))) << "Escape is consumed";
    pump();
    EXPECT_TRUE (this->isOpen());
    EXPECT_TRUE (this->log->values.empty());

    this->stage.clock.now += 1;
    EXPECT_TRUE (press (this->stage.tab)) << "the press that closes the picker reaches its target";
    pump();
    EXPECT_FALSE (this->picker->isVisible());
    EXPECT_EQ (this->log->values, std::vector<int> { -1 });
}

TYPED_TEST (PickerProtocol, PickByMouseThenOutsidePress)
{
    this->open();
    click (TypeParam::otherCell (*this->picker));
    EXPECT_EQ (this->log->values, std::vector<int> { TypeParam::otherValue });
    EXPECT_EQ (this->clicks, 1);
    EXPECT_TRUE (this->isOpen()) << "a pick alone does not close";

    click (TypeParam::selectedCell (*this->picker));
    EXPECT_EQ (this->log->values.size(), 2u) << "the previous cell is no longer selected, so it picks";

    this->stage.afterGuard();
    press (this->stage.tab);
    pump();
    EXPECT_EQ (this->log->values.back(), -1);
    EXPECT_EQ (this->log->closes(), 1);
}

TYPED_TEST (PickerProtocol, SelectedCellClicksWithoutPicking)
{
    this->open();
    click (TypeParam::selectedCell (*this->picker));
    EXPECT_TRUE (this->log->values.empty());
    EXPECT_EQ (this->clicks, 1) << "the release still reports a click, so the delayed close runs";
}

TYPED_TEST (PickerProtocol, ReopeningOnAnotherCellKeepsOneModalEntry)
{
    this->open (2);
    this->stage.afterGuard();
    this->pressColumnCell (4);
    pump();
    EXPECT_TRUE (this->isOpen());
    EXPECT_EQ (modalCount(), 1);
    EXPECT_EQ (this->picker->anchor.getComponent(), &this->column[4]);
    EXPECT_TRUE (this->log->values.empty()) << "moving to another cell is not a close";

    this->pressColumnCell (4);
    pump();
    EXPECT_EQ (this->log->values, std::vector<int> { -1 });
}

TYPED_TEST (PickerProtocol, ReopeningStopsAPendingDelayedClose)
{
    this->open();
    this->picker->closeTimer.startTimer (TessarinKovo::DelayedModalClose::closeDelayMs);
    this->open (3);
    EXPECT_FALSE (this->picker->closeTimer.isTimerRunning());
    pump (TessarinKovo::DelayedModalClose::closeDelayMs + 100);
    EXPECT_TRUE (this->isOpen());
    EXPECT_TRUE (this->log->values.empty());
}

TYPED_TEST (PickerProtocol, HoldMirrorsOnceAndSkipsTheClick)
{
    this->open();
    auto& cell = TypeParam::otherCell (*this->picker);
    ASSERT_TRUE (press (cell));
    EXPECT_TRUE (cell.holdGesture.isTimerRunning());
    EXPECT_EQ (cell.holdGesture.getTimerInterval(), 1500);
    cell.holdGesture.timerCallback();
    EXPECT_EQ (this->mirrors, 1);
    EXPECT_EQ (this->log->values, std::vector<int> { TypeParam::otherValue }) << "the held value is picked once";
    EXPECT_TRUE (cell.holdGesture.pulse.active) << "the cell blinks";
    release (cell, cell.getLocalBounds().toFloat().getCentre(), cell.getLocalBounds().toFloat().getCentre());
    EXPECT_EQ (this->clicks, 0) << "no delayed close after a hold";
}

TYPED_TEST (PickerProtocol, LeavingTheCellCancelsTheHold)
{
    this->open();
    auto& cell = TypeParam::otherCell (*this->picker);
    const auto centre = cell.getLocalBounds().toFloat().getCentre();
    press (cell, centre);
    drag (cell, centre, { -20.0f, centre.y });
    EXPECT_FALSE (cell.holdGesture.armed);
    EXPECT_FALSE (cell.holdGesture.isTimerRunning());
    drag (cell, centre, centre);
    EXPECT_FALSE (cell.holdGesture.armed) << "moving back in does not re-arm";
}

TYPED_TEST (PickerProtocol, NothingAfterTheOwnerIsGone)
{
    struct Case
    {
        const char* when;
        bool closeFirst;
    };
    for (const auto& c : { Case { "while open", false }, Case { "with the close report pending", true } })
    {
        this->picker = std::make_unique<typename TypeParam::Picker>();
        this->stage.tab.addChildComponent (*this->picker);
        TypeParam::configure (*this->picker);
        this->log = std::make_shared<PickLog>();
        this->open();
        if (c.closeFirst)
        {
            this->stage.afterGuard();
            press (this->stage.tab);
        }
        this->picker.reset();
        pump (60);
        EXPECT_TRUE (this->log->values.empty()) << c.when;
        EXPECT_EQ (modalCount(), 0) << c.when;
    }
    this->picker = std::make_unique<typename TypeParam::Picker>();
}

TYPED_TEST (PickerProtocol, OwnerDeletingThePickerFromItsCloseReportIsSafe)
{
    auto& owner = *this;
    this->open();
    auto deleteOnClose = [&owner] (int v)
    {
        if (v < 0)
            owner.picker.reset();
    };
    if constexpr (std::is_same_v<typename TypeParam::Picker, TessarinKovo::OctaveOverlay>)
        this->picker->onRepeatRangePicked = deleteOnClose;
    else
        this->picker->onPick = deleteOnClose;
    this->stage.afterGuard();
    press (this->stage.tab);
    pump();
    EXPECT_EQ (this->picker, nullptr);
    this->picker = std::make_unique<typename TypeParam::Picker>();
}

TYPED_TEST (PickerProtocol, NoAnchorOrNoRoomShowsNothing)
{
    auto& p = *this->picker;
    this->column[2].setSize (0, 0);
    this->open (2);
    EXPECT_FALSE (p.isVisible());
    EXPECT_EQ (modalCount(), 0);
    this->column[2].setSize (100, 70);

    this->stage.tab.removeChildComponent (&p);
    this->open (2);
    EXPECT_FALSE (p.isVisible()) << "no parent";
    EXPECT_FALSE (p.updateBoundsFromParent());
    pump();
    EXPECT_TRUE (this->log->values.empty());
}
