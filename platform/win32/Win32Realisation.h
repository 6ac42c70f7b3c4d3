#pragma once
// The realisation with real windows: forms, controls, timers, message boxes and modal loops.
// Free of Windows headers, so the program's entry can include it beside the forms.
#include "platform/ui/Forms.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class TWin32Context;

class TWin32Realisation final : public TRealisation {
public:
    // instance: the executable's module handle (HINSTANCE), which holds the pictures and icons.
    // Installs itself as the realisation and as the sink of the error reports.
    explicit TWin32Realisation(void* instance);
    ~TWin32Realisation() override;
    TWin32Realisation(const TWin32Realisation&) = delete;
    TWin32Realisation& operator=(const TWin32Realisation&) = delete;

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
    void Terminate() override;
    TRect WorkArea(const TCustomForm& form) override;
    bool HighContrast() const override;

    // Called by the hidden window for each WM_TIMER.
    void TimerTick(std::uintptr_t id);

private:
    // Registers the window classes and makes the hidden window, once. Raises EWin32Error when
    // either fails.
    void Start();

    std::unique_ptr<TWin32Context> context_;
    std::map<std::uintptr_t, TTimer*> timers_;
    std::map<TTimer*, std::uintptr_t> timerIds_;
    std::vector<TTimer*> ticking_; // the timers whose handlers run now: a few at most
    std::uintptr_t nextTimerId_ = 1;
};

// Reads Windows' high-contrast setting again, for HighContrast(): at the start and whenever the
// settings or the system colours change.
void ReadHighContrast();
