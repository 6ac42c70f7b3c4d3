#include "platform/headless/Headless.h"
#include "platform/ui/Forms.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {
// Records, while its layout is built and in OnCreate, what the application has set by then.
struct TProbeForm : TForm {
    static inline TProbeForm* Reference = nullptr;
    TCustomForm* mainWhileBuilding = nullptr;
    TProbeForm* referenceWhileBuilding = nullptr;
    TCustomForm* mainInOnCreate = nullptr;
    TProbeForm* referenceInOnCreate = nullptr;

    explicit TProbeForm(TComponent* owner, bool fail = false) : TForm(owner) {
        mainWhileBuilding = Application->MainForm();
        referenceWhileBuilding = Reference;
        if (fail) throw std::runtime_error("layout");
        OnCreate = [this](TObject*) {
            mainInOnCreate = Application->MainForm();
            referenceInOnCreate = Reference;
        };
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
    EXPECT_THROW(application.CreateForm(failing), std::runtime_error);
    EXPECT_EQ(failing, nullptr);
    EXPECT_EQ(application.MainForm(), nullptr);
    EXPECT_EQ(application.ComponentCount(), 0);
}
