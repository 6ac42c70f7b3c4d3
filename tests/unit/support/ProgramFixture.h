/*
 * SetUp points the global clock and error sink at members of the fixture, and TearDown takes both
 * away again, so one test's state does not reach the next. Tests write the city file into the
 * temporary folder and read what was reported from the reports list.
 */
#pragma once
// A headless program without its windows: the application object, a temporary executable folder
// for a city file, a fixed clock and captured error reports.
#include "platform/headless/Headless.h"
#include "platform/rtl/ErrorReport.h"
#include "platform/ui/Forms.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

struct TReport {
    AnsiString Caption, Text;
};

class ProgramFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        // Two random numbers keep test processes that run side by side out of each other's
        // folders.
        folder = std::filesystem::temp_directory_path() /
                 ("quillmere-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(folder);
        app = new TApplication();
        app->Title = "Quillmere";
        app->ExeName = folder / "Quillmere.exe";
        clock.Set(EncodeDateTime(2005, 3, 1, 8, 30, 15, 250));
        SetClock(&clock);
        SetErrorReportSink([this](const AnsiString& caption, const AnsiString& text) {
            reports.push_back({caption, text});
            // Called after the report is stored, so the hook can already look at it.
            if (onReport) onReport();
        });
    }

    void TearDown() override {
        delete app;
        // The sink captures this and the clock is a member, so neither may stay installed once the
        // fixture is gone.
        SetErrorReportSink({});
        SetClock(nullptr);
        std::filesystem::remove_all(folder);
    }

    void WriteCityFile(const std::string& bytes) {
        std::ofstream(folder / "citydata.csv", std::ios::binary) << bytes;
    }

    THeadless headless;
    TFixedClock clock;
    TApplication* app = nullptr;
    std::filesystem::path folder;
    std::vector<TReport> reports;
    std::function<void()> onReport;
};
