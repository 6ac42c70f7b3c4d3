/*
 * Checks when CreateForm sets the caller's pointer and the main form, and how long a form lives
 * when it is closed from inside its own button's handler. The probe form samples both values while
 * it is being constructed, and the test compares them after CreateForm has returned. Each test
 * builds the THeadless before the TApplication. Closing and freeing are separate steps here: a
 * form closed with caFree stays until ProcessReleases runs with no handler of its own still
 * waiting.
 */
#include "platform/headless/Headless.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {
// Records, while its layout is built and in OnCreate, what the application has set by then.
struct TProbeForm : TForm {
    // Static so that the constructor can read the very pointer CreateForm was given; it outlives
    // the forms, so the test clears it before each creation.
    static inline TProbeForm* Reference = nullptr;
    TCustomForm* mainWhileBuilding = nullptr;
    TProbeForm* referenceWhileBuilding = nullptr;
    TCustomForm* mainInOnCreate = nullptr;
    TProbeForm* referenceInOnCreate = nullptr;

    explicit TProbeForm(TComponent* owner, bool fail = false) : TForm(owner) {
        mainWhileBuilding = Application->MainForm();
        referenceWhileBuilding = Reference;
        // Thrown from the constructor body, so the TForm base is already complete and its
        // destructor runs during unwinding.
        if (fail) throw std::runtime_error("layout");
        OnCreate = [this](TObject*) {
            mainInOnCreate = Application->MainForm();
            referenceInOnCreate = Reference;
        };
        // Must follow the assignment of OnCreate, or the handler would miss the call and its two
        // fields would stay null.
        DoCreate();
    }
};

struct TFailingForm : TProbeForm {
    explicit TFailingForm(TComponent* owner) : TProbeForm(owner, true) {}
};
} // namespace

TEST(CreateForm, SetsTheReferenceAndTheMainFormBeforeTheLayoutIsBuilt) {
    THeadless headless;
    TApplication application;
    TProbeForm::Reference = nullptr;

    TProbeForm* main = application.CreateForm(TProbeForm::Reference);
    EXPECT_EQ(TProbeForm::Reference, main);
    EXPECT_EQ(application.MainForm(), main);
    EXPECT_EQ(main->referenceWhileBuilding, main);
    EXPECT_EQ(main->mainWhileBuilding, main);
    EXPECT_EQ(main->referenceInOnCreate, main);
    EXPECT_EQ(main->mainInOnCreate, main);

    // A later form gets its reference first too, and the main form stays.
    TProbeForm::Reference = nullptr;
    TProbeForm* second = application.CreateForm(TProbeForm::Reference);
    EXPECT_EQ(second->referenceWhileBuilding, second);
    EXPECT_EQ(second->mainWhileBuilding, main);
    EXPECT_EQ(application.MainForm(), main);
}

TEST(CreateForm, AFormThatFailsToBuildLeavesNoReferenceAndNoMainForm) {
    THeadless headless;
    TApplication application;
    TFailingForm* failing = nullptr;
    // Both the pointer and the main form are set before the constructor body runs, so a throw has
    // to take them back, or they would point to a destroyed form.
    EXPECT_THROW(application.CreateForm(failing), std::runtime_error);
    EXPECT_EQ(failing, nullptr);
    EXPECT_EQ(application.MainForm(), nullptr);
    EXPECT_EQ(application.ComponentCount(), 0);
}

// A form with one button whose handler asks a question (or opens a modal form) and records the answer.
TEST(HandlerScope, AFormClosedWhileItsHandlerWaitsAnswersCancelAndIsFreedAfterTheHandler) {
    enum class TAsk { Question, Modal };
    const struct {
        TAsk Ask;
        TCloseAction Action;
    } cases[] = {{TAsk::Question, TCloseAction::caFree},
                 {TAsk::Question, TCloseAction::caHide},
                 {TAsk::Modal, TCloseAction::caFree}};
    for (const auto& c : cases) {
        // Question cases trace as the action's value alone, the Modal case as 10 plus it.
        SCOPED_TRACE(static_cast<int>(c.Ask) * 10 + static_cast<int>(c.Action));
        THeadless headless;
        TApplication app;
        TForm* main = nullptr;
        app.CreateForm(main);
        auto* form = new TForm(main);
        auto* dialog = new TForm(main);
        auto* button = new TButton(form);
        button->SetParent(form);
        form->OnClose = [&](TObject*, TCloseAction& action) { action = c.Action; };
        // Counted outside the form, which cannot be asked once it is freed.
        int destroyed = 0;
        form->OnDestroy = [&](TObject*) { ++destroyed; };
        bool ok = false, after = false;
        button->OnClick() = [&](TObject*) {
            ok = c.Ask == TAsk::Question ? app.MessageBox("?", "q", mbOkCancel) == TMsgBoxAnswer::Ok
                                         : dialog->ShowModal() == mrOk;
            after = true;
        };
        // Runs while the button's click is still on the stack, so even an explicit ProcessReleases
        // must leave the form alive.
        const auto closeMeanwhile = [&] {
            form->Close();
            headless.ProcessReleases();
            EXPECT_EQ(destroyed, 0);
        };
        headless.WhileBoxOpen = [&](const TShownMessageBox&) { closeMeanwhile(); };
        // Returns mrOk on purpose: the handler must still see another result, because its form was
        // closed meanwhile.
        headless.OnShowModal = [&](TCustomForm&) {
            closeMeanwhile();
            return mrOk;
        };
        form->Show();
        GuardedCall(button, [button] { button->Click(); });
        EXPECT_TRUE(after);
        EXPECT_FALSE(ok);
        EXPECT_FALSE(form->Visible());
        EXPECT_EQ(destroyed, 0);
        headless.ProcessReleases();
        EXPECT_EQ(destroyed, c.Action == TCloseAction::caFree ? 1 : 0);

        // Not closed: the answer stands, and a release waits for no handler.
        if (c.Action == TCloseAction::caHide) {
            headless.WhileBoxOpen = nullptr;
            form->Show();
            GuardedCall(button, [button] { button->Click(); });
            EXPECT_TRUE(ok);
            // Replaces the handler that answered caHide; this close happens outside any click, so
            // the next ProcessReleases frees the form.
            form->OnClose = [](TObject*, TCloseAction& action) { action = TCloseAction::caFree; };
            form->Close();
            headless.ProcessReleases();
            EXPECT_EQ(destroyed, 1);
        }
    }
}
