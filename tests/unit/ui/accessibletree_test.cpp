/*
 * Checks the accessible trees laid over a panel of markers and over a string grid: ids, names,
 * roles, states, focus and navigation. The fixtures build real controls, and the tests put a tree
 * on top and compare its answers with tables. Inside, parts are known by index or by row and
 * column; outside, by id, where 0 is the object itself and children count from 1. The trees read
 * the controls when asked, so a test may change a control after building the tree.
 */
#include "platform/ui/AccessibleTree.h"
#include "platform/ui/ExtCtrls.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {
// Three markers on a panel; the second can take no focus, the third is selected.
class TThree : public TChildNavigator {
public:
    explicit TThree(std::vector<TShape*> children) : children_(std::move(children)) {}
    int Count() const override { return static_cast<int>(children_.size()); }
    TControl* Child(int index) const override { return children_[static_cast<std::size_t>(index)]; }
    // Compares addresses, not contents, and gives -1 for a control that is not one of the markers.
    int IndexOf(const TControl& child) const override {
        for (int i = 0; i < Count(); ++i)
            if (children_[static_cast<std::size_t>(i)] == &child) return i;
        return -1;
    }
    int Focused() const override { return focused; }
    void SetFocused(int index) override { focused = index; }
    // Marker 1 stands for one that can be seen but not used: it takes no focus and, further down,
    // has no default action.
    bool Focusable(int index) const override { return index != 1; }
    bool Selected(int index) const override { return index == 2; }
    AnsiString Description(int index) const override { return "GMT+" + std::to_string(index); }
    AnsiString DefaultAction(int index) const override { return index == 1 ? "" : "choose"; }
    void DoDefaultAction(int) override {}
    bool KeyDown(unsigned short, TShiftState) override { return false; }
    // Tokyo lies east of Lima and Paris north of both.
    int InDirection(int index, TDirection direction) const override {
        // Index 0 is Tokyo, 1 Paris and 2 Lima; -1 means there is nothing that way. Down has no
        // answer at all, which gives the navigation test a dead end.
        if (direction == TDirection::Right && index == 2) return 0;
        if (direction == TDirection::Left && index == 0) return 2;
        if (direction == TDirection::Up && index != 1) return 1;
        return -1;
    }
    // An index, with -1 while no marker has the focus. It is public so that tests can set it
    // directly.
    int focused = -1;

private:
    // Borrowed pointers; the shapes are owned by the panel that was passed to them.
    std::vector<TShape*> children_;
};

// Gives the tests a panel named "map" whose three shapes take their accessible names from their
// hints.
struct AccessibleNavigator : ::testing::Test {
    void SetUp() override {
        panel = std::make_unique<TPanel>(nullptr);
        panel->AccessibleName = "map";
        std::vector<TShape*> shapes;
        for (const char* hint : {"Tokyo", "Paris", "Lima"}) {
            // The panel is both owner and parent: as owner it frees the shape, so no test deletes
            // one.
            auto* shape = new TShape(panel.get());
            shape->SetParent(panel.get());
            shape->SetHint(hint);
            shapes.push_back(shape);
        }
        nav = std::make_unique<TThree>(shapes);
        panel->SetNavigator(nav.get());
    }
    // The panel was given a bare pointer to nav, and nav, declared last, is destroyed first.
    // Detaching it here keeps the panel from holding a dead pointer while it is destroyed.
    void TearDown() override { panel->SetNavigator(nullptr); }
    std::unique_ptr<TPanel> panel;
    std::unique_ptr<TThree> nav;
};

struct AccessibleGrid : ::testing::Test {
    // Three columns, four rows, the first row and column fixed; the current cell is (2, 1).
    void SetUp() override {
        grid = std::make_unique<TStringGrid>(nullptr);
        grid->AccessibleName = "cities";
        grid->SetColCount(3);
        grid->SetRowCount(4);
        // Cells hold their column and row, so "2.1" is column 2, row 1. Column 1 of row 2 is left
        // empty to show how blanks are named. The fixed row and column are not set here, so the
        // tests lean on the grid's defaults.
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 3; ++c)
                if (!(r == 2 && c == 1)) grid->SetCells(c, r, std::to_string(c) + "." + std::to_string(r));
        grid->SetCol(2);
        grid->SetRow(1);
    }
    std::unique_ptr<TStringGrid> grid;
};

using P = TGridPart;
using K = TGridPart::TKind;
} // namespace

// The index is -1 for the map itself and empty for an id that names nothing, so the two must not
// be confused. With three markers, id 4 is one too far.
TEST_F(AccessibleNavigator, ChildIdsCountFromOneAndTheObjectIsZero) {
    const TAccessibleNavigator tree(*panel);
    const struct {
        long id;
        std::optional<int> index;
    } cases[] = {{0, -1}, {1, 0}, {3, 2}, {4, std::nullopt}, {-1, std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(tree.Index(c.id), c.index) << c.id;
    EXPECT_EQ(tree.ChildCount(), 3);
    EXPECT_EQ(tree.IdOf(*nav->Child(2)), 3);
    EXPECT_EQ(tree.IdOf(*panel), kAccessibleSelf);
}

// State takes the keyboard focus and visibility of the whole map as arguments and adds what the
// marker itself says. Tokyo counts as focused only while the map has the keyboard, Lima is
// invisible by its own setting although the map is shown, and Paris, which takes no focus, has no
// state bits at all.
TEST_F(AccessibleNavigator, NamesRolesAndStatesOfTheMapAndItsMarkers) {
    nav->focused = 0;
    nav->Child(2)->SetVisible(false);
    const TAccessibleNavigator tree(*panel);
    const struct {
        int index;
        bool focused, visible;
        AnsiString name, description, action;
        TAccessibleRole role;
        unsigned state;
    } cases[] = {
        {-1, true, true, "map", "", "", TAccessibleRole::Client, asFocusable | asFocused},
        {-1, false, false, "map", "", "", TAccessibleRole::Client, asFocusable | asInvisible},
        {0, true, true, "Tokyo", "GMT+0", "choose", TAccessibleRole::PushButton,
         asFocusable | asSelectable | asFocused},
        {0, false, true, "Tokyo", "GMT+0", "choose", TAccessibleRole::PushButton, asFocusable | asSelectable},
        {1, true, true, "Paris", "GMT+1", "", TAccessibleRole::PushButton, 0},
        {2, true, true, "Lima", "GMT+2", "choose", TAccessibleRole::PushButton,
         asFocusable | asSelectable | asSelected | asInvisible},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tree.Name(c.index), c.name) << c.index;
        EXPECT_EQ(tree.Description(c.index), c.description) << c.index;
        EXPECT_EQ(tree.DefaultAction(c.index), c.action) << c.index;
        EXPECT_EQ(tree.Role(c.index), c.role) << c.index;
        EXPECT_EQ(tree.State(c.index, c.focused, c.visible), c.state) << c.index << " " << c.focused;
    }
}

// Focus answers with an id, so marker index 1 comes out as 2.
TEST_F(AccessibleNavigator, FocusIsTheFocusedMarkerOrTheMap) {
    const TAccessibleNavigator tree(*panel);
    EXPECT_EQ(tree.Focus(), kAccessibleSelf);
    nav->focused = 1;
    EXPECT_EQ(tree.Focus(), 2);
}

TEST_F(AccessibleNavigator, NextAndPreviousGoInOrderArrowsByPlaceAndTheEndsLeadNowhere) {
    using D = TAccessibleDirection;
    using S = TAccessibleStep;
    // A found step carries the id, one more than the index: Next from index 0 gives 2. Next and
    // Previous follow list order and stop at Paris even though it takes no focus, while arrows ask
    // InDirection, so Right from Lima leads to Tokyo, id 1. Markers have no children, and the
    // first and last do not wrap round.
    const TAccessibleNavigator tree(*panel);
    const struct {
        int index;
        D direction;
        S step;
    } cases[] = {
        {-1, D::FirstChild, {S::Found, 1}},
        {-1, D::LastChild, {S::Found, 3}},
        {-1, D::Next, {}},
        {-1, D::Up, {}},
        {0, D::Next, {S::Found, 2}},
        {2, D::Next, {S::Nothing}},
        {1, D::Previous, {S::Found, 1}},
        {0, D::Previous, {S::Nothing}},
        {1, D::FirstChild, {S::Nothing}},
        {2, D::Right, {S::Found, 1}},
        {0, D::Left, {S::Found, 3}},
        {0, D::Up, {S::Found, 2}},
        {2, D::Up, {S::Found, 2}},
        {1, D::Up, {S::Nothing}},
        {0, D::Down, {S::Nothing}},
        {0, D::Right, {S::Nothing}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tree.Navigate(c.index, c.direction), c.step)
            << c.index << " " << static_cast<int>(c.direction);
}

// For the table, ids 1 to 4 are the rows and the cells follow row by row from 5, so row 3, column
// 2 is 5 + 3 * 3 + 2 = 16, the last one. For a row object, 0 is the row and its cells are 1 to 3.
// Any id outside these ranges gives an empty result.
TEST_F(AccessibleGrid, IdsNameTheRowsThenTheCellsOfTheTableAndTheCellsOfARow) {
    const struct {
        int object;
        long id;
        std::optional<TGridPart> part;
    } cases[] = {
        {-1, 0, P{}},
        {-1, 1, P{K::Row, 0}},
        {-1, 4, P{K::Row, 3}},
        {-1, 5, P{K::Cell, 0, 0}},
        {-1, 7, P{K::Cell, 0, 2}},
        {-1, 8, P{K::Cell, 1, 0}},
        {-1, 16, P{K::Cell, 3, 2}},
        {-1, 17, std::nullopt},
        {-1, -1, std::nullopt},
        {2, 0, P{K::Row, 2}},
        {2, 1, P{K::Cell, 2, 0}},
        {2, 3, P{K::Cell, 2, 2}},
        {2, 4, std::nullopt},
        {2, -1, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TAccessibleGrid(*grid, c.object).Part(c.id), c.part) << c.object << " " << c.id;
    for (int object : {-1, 1})
        for (int r = 0; r < 4; ++r)
            for (int col = 0; col < 3; ++col) {
                // CellId must undo Part for the same object. It takes the column first, while a
                // part names the row first.
                const TAccessibleGrid tree(*grid, object);
                // A row object can only number its own cells.
                if (object >= 0 && r != object) continue;
                EXPECT_EQ(tree.Part(tree.CellId(col, r)), (P{K::Cell, r, col}))
                    << object << " " << col << "," << r;
            }
}

TEST_F(AccessibleGrid, ARowThatWentAnswersNothing) {
    // Row 3 is the last of four, so cutting the grid to three rows removes it while the object
    // lives on. It must then refuse even id 0, which stands for itself.
    const TAccessibleGrid row(*grid, 3);
    EXPECT_FALSE(row.Gone());
    grid->SetRowCount(3);
    EXPECT_TRUE(row.Gone());
    EXPECT_EQ(row.Part(0), std::nullopt);
    EXPECT_EQ(row.Part(1), std::nullopt);
}

// A row is selected when it holds the current cell, but only the cell and the table show the
// focus. Fixed cells are read-only and cannot be selected; those in the top row are column
// headers, those at the side plain cells. A row's name joins its cells with spaces and skips the
// blank one, giving "0.2 2.2" without a double space.
TEST_F(AccessibleGrid, NamesRolesAndStatesOfTheTableItsRowsAndCells) {
    const TAccessibleGrid tree(*grid, -1);
    const struct {
        TGridPart part;
        bool focused;
        AnsiString name;
        TAccessibleRole role;
        unsigned state;
    } cases[] = {
        {P{}, true, "cities", TAccessibleRole::Table, asFocusable | asFocused},
        {P{}, false, "cities", TAccessibleRole::Table, asFocusable},
        {P{K::Row, 0}, true, "0.0 1.0 2.0", TAccessibleRole::Row, asReadOnly},
        {P{K::Row, 1}, true, "0.1 1.1 2.1", TAccessibleRole::Row, asSelected},
        {P{K::Row, 2}, true, "0.2 2.2", TAccessibleRole::Row, 0},
        {P{K::Cell, 0, 1}, true, "1.0", TAccessibleRole::ColumnHeader, asReadOnly},
        {P{K::Cell, 1, 0}, true, "0.1", TAccessibleRole::Cell, asReadOnly},
        {P{K::Cell, 1, 1}, true, "1.1", TAccessibleRole::Cell, asFocusable | asSelectable},
        {P{K::Cell, 1, 2}, true, "2.1", TAccessibleRole::Cell,
         asFocusable | asSelectable | asSelected | asFocused},
        {P{K::Cell, 1, 2}, false, "2.1", TAccessibleRole::Cell, asFocusable | asSelectable | asSelected},
        {P{K::Cell, 2, 1}, true, "", TAccessibleRole::Cell, asFocusable | asSelectable},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tree.Name(c.part), c.name) << c.part.Row << "," << c.part.Col;
        EXPECT_EQ(tree.Role(c.part), c.role) << c.part.Row << "," << c.part.Col;
        EXPECT_EQ(tree.State(c.part, c.focused), c.state)
            << c.part.Row << "," << c.part.Col << " " << c.focused;
    }
}

// The text is the column's header followed by the row number. The header is row 0, so data rows
// count from 1.
TEST_F(AccessibleGrid, ADataCellTellsItsColumnsHeaderAndItsRow) {
    const TAccessibleGrid tree(*grid, -1);
    EXPECT_EQ(tree.Description(P{K::Cell, 1, 1}), "1.0、1 行目");
    EXPECT_EQ(tree.Description(P{K::Cell, 3, 2}), "2.0、3 行目");
    EXPECT_EQ(tree.Description(P{K::Cell, 0, 1}), ""); // a header
    EXPECT_EQ(tree.Description(P{K::Cell, 2, 0}), ""); // a fixed column
    EXPECT_EQ(tree.Description(P{K::Row, 1}), "");
}

TEST_F(AccessibleGrid, FocusIsTheCurrentCellOnlyWhileTheGridHasTheKeyboard) {
    // The current cell is column 2 of row 1: after the four rows, one full row of three and two
    // more columns, which makes 10. The object for row 1 calls the same cell 3, and the object for
    // row 2 does not hold it.
    EXPECT_EQ(TAccessibleGrid(*grid, -1).Focus(true), 5 + 1 * 3 + 2);
    EXPECT_EQ(TAccessibleGrid(*grid, -1).Focus(false), std::nullopt);
    EXPECT_EQ(TAccessibleGrid(*grid, 1).Focus(true), 3);
    EXPECT_EQ(TAccessibleGrid(*grid, 2).Focus(true), std::nullopt);
}

TEST_F(AccessibleGrid, OnlyTheTableNavigatesToItsFirstAndLastRow) {
    using D = TAccessibleDirection;
    using S = TAccessibleStep;
    // The last child is row 3 with id 4, not the last cell with id 16, though the table gives ids
    // to cells as well. Other directions, and any step from a row, give the default step.
    const TAccessibleGrid table(*grid, -1), row(*grid, 1);
    EXPECT_EQ(table.Navigate(P{}, D::FirstChild), (S{S::Found, 1}));
    EXPECT_EQ(table.Navigate(P{}, D::LastChild), (S{S::Found, 4}));
    EXPECT_EQ(table.Navigate(P{}, D::Next), S{});
    EXPECT_EQ(table.Navigate(P{K::Row, 1}, D::FirstChild), S{});
    EXPECT_EQ(row.Navigate(P{K::Row, 1}, D::FirstChild), S{});
}
