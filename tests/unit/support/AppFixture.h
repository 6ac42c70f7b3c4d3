#pragma once
// A headless program with its main window, started on a city file of the test's.
#include "ProgramFixture.h"
#include "app/FormMain.h"

class AppFixture : public ProgramFixture {
protected:
    void TearDown() override {
        ProgramFixture::TearDown();
        FormMain = nullptr;
    }

    TFormMain* StartMainWindow() {
        app->CreateForm(FormMain);
        return FormMain;
    }

    // A press and release on the map panel at a map pixel (the image sits at 4, 4 in the panel).
    void ClickMap(int x, int y, TMouseButton button) {
        FormMain->Panel->DispatchMouseDown(button, 0, x + 4, y + 4);
        FormMain->Panel->DispatchMouseUp(button, 0, x + 4, y + 4);
    }

    // A press on the centre of a marker placed at Left, Top.
    void ClickMarker(const TShapeCity* marker, TMouseButton button) {
        int x = marker->Left() + 2, y = marker->Top() + 2;
        FormMain->Panel->DispatchMouseDown(button, 0, x, y);
        FormMain->Panel->DispatchMouseUp(button, 0, x, y);
    }
};
