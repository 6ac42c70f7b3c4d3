#pragma once
// A headless program: the application object, a temporary executable folder with a city file,
// a fixed clock and captured error reports.
#include "app/FormMain.h"
#include "platform/headless/Headless.h"
#include "platform/rtl/ErrorReport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

struct TReport {
    AnsiString Caption, Text;
};

class AppFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        folder = std::filesystem::temp_directory_path() / ("quillmere-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(folder);
        app = new TApplication();
        app->Title = "Quillmere";
        app->ExeName = folder / "Quillmere.exe";
        clock.Set(EncodeDateTime(2005, 3, 1, 8, 30, 15, 250));
        SetClock(&clock);
        SetErrorReportSink([this](const AnsiString& caption, const AnsiString& text) {
            reports.push_back({caption, text});
            if (onReport) onReport();
        });
    }

    void TearDown() override {
        delete app;
        FormMain = nullptr;
        SetErrorReportSink({});
        SetClock(nullptr);
        std::filesystem::remove_all(folder);
    }

    void WriteCityFile(const std::string& bytes) {
        std::ofstream(folder / "citydata.csv", std::ios::binary) << bytes;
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

    THeadless headless;
    TFixedClock clock;
    TApplication* app = nullptr;
    std::filesystem::path folder;
    std::vector<TReport> reports;
    std::function<void()> onReport;
};
