#pragma once
// The realisation for tests: no windows. Message boxes and modal forms answer from a script,
// timers fire when the test says so, and the clock is whatever the test sets.
#include "platform/rtl/DateUtils.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"

#include <deque>
#include <functional>
#include <vector>

struct TShownMessageBox {
    AnsiString Text;
    AnsiString Caption;
    TMsgBoxStyles Style = mbOk;
    TCustomForm* Owner = nullptr;
};

class TFixedClock : public IClock {
public:
    explicit TFixedClock(TDateTime now = 0) : now_(now) {}
    TDateTime Now() const override { return now_; }
    void Set(TDateTime now) { now_ = now; }

private:
    TDateTime now_;
};

class THeadless : public TRealisation {
public:
    // Installs itself as the realisation; the destructor puts the previous one back.
    THeadless();
    ~THeadless() override;

    // Answers for the next message boxes, in order; Ok when none is left.
    std::deque<TMsgBoxAnswer> Answers;
    std::vector<TShownMessageBox> Boxes;
    // Runs while each box is open, as the messages another program posts meanwhile would.
    std::function<void(const TShownMessageBox&)> WhileBoxOpen;
    // Runs when a form is shown, as its window is made; may throw as a failed window creation does.
    std::function<void(TCustomForm&)> OnShowForm;
    // Decides how a modal form ends, while it is shown; the default ends it with mrCancel.
    std::function<TModalResult(TCustomForm&)> OnShowModal;
    // The work area every form is taken to be on.
    TRect Work{0, 0, 1024, 738};
    // Windows' high-contrast setting, as the test sets it.
    bool HighContrastOn = false;

    // Ticks every enabled timer once.
    void FireTimers();
    int TimerCount() const { return static_cast<int>(timers_.size()); }
    // Destroys the forms released since the last call, as the message loop would.
    void ProcessReleases();
    bool Terminated() const { return terminated_; }

    void ShowForm(TCustomForm& form) override;
    void HideForm(TCustomForm& form) override;
    TModalResult ShowModal(TCustomForm& form) override;
    TSize OuterSize(const TCustomForm& form) override;
    void TimerChanged(TTimer& timer) override;
    void TimerDestroyed(TTimer& timer) override;
    TMsgBoxAnswer ShowMessageBox(const AnsiString& text, const AnsiString& caption, TMsgBoxStyles style,
                                 TCustomForm* owner) override;
    void ReleaseLater(TCustomForm& form) override;
    void Run(TApplication& application) override;
    void Terminate() override { terminated_ = true; }
    TRect WorkArea(const TCustomForm&) override { return Work; }
    bool HighContrast() const override { return HighContrastOn; }

    // Frame sizes the headless forms pretend to have.
    static constexpr int kFrameWidth = 6;
    static constexpr int kFrameHeight = 25;
    static constexpr int kMenuHeight = 19;

private:
    TRealisation* previous_;
    std::vector<TTimer*> timers_;
    std::vector<TCustomForm*> released_;
    bool terminated_ = false;
};
