#pragma once
// What an accessibility client reads of the windowless parts, in portable terms: a container's
// navigable children (the map's markers) and the string grid's rows and cells. An object's parts
// are named by child ids as the client sees them; the realisation answers its client's interface
// from these and translates roles and states to it.
#include "platform/ui/Grids.h"

#include <optional>

// Roles, states and directions, numbered as Windows' accessibility numbers them.
enum class TAccessibleRole : long {
    Client = 0x0A,
    Table = 0x18,
    ColumnHeader = 0x19,
    Row = 0x1C,
    Cell = 0x1D,
    PushButton = 0x2B
};

enum TAccessibleState : unsigned {
    asSelected = 0x2,
    asFocused = 0x4,
    asReadOnly = 0x40,
    asInvisible = 0x8000,
    asOffscreen = 0x10000,
    asFocusable = 0x100000,
    asSelectable = 0x200000,
};

// The id of an object itself, as against one of its children.
inline constexpr long kAccessibleSelf = 0;

enum class TAccessibleDirection : long { Up = 1, Down, Left, Right, Next, Previous, FirstChild, LastChild };

// Where a navigation request leads: to a child's id, to nothing there, or it is not one the object
// answers.
struct TAccessibleStep {
    enum TKind { Unsupported, Nothing, Found } Kind = Unsupported;
    long Id = kAccessibleSelf;
    bool operator==(const TAccessibleStep&) const = default;
};

// A container with a navigator: the container itself, and its children as simple elements with
// ids 1..Count in the navigator's order.
class TAccessibleNavigator {
public:
    // container's navigator must be set.
    explicit TAccessibleNavigator(const TWinControl& container)
        : container_(container), nav_(*container.Navigator()) {}

    // -1 for the container itself, the child's index for one of its ids; nothing for any other id.
    std::optional<int> Index(long id) const;
    int ChildCount() const { return nav_.Count(); }
    // A child is named by its hint; the container by its accessible name.
    AnsiString Name(int index) const;
    AnsiString Description(int index) const;
    // Read when asked: a clock's value changes without an event.
    AnsiString Value(int index) const { return index < 0 ? AnsiString() : nav_.Value(index); }
    AnsiString DefaultAction(int index) const;
    TAccessibleRole Role(int index) const;
    // windowFocused: the container's window has the keyboard focus; windowVisible: it shows.
    unsigned State(int index, bool windowFocused, bool windowVisible) const;
    // The id the keyboard rests on: the focused child's, else the container's.
    long Focus() const;
    long IdOf(const TControl& child) const;
    TAccessibleStep Navigate(int index, TAccessibleDirection direction) const;

private:
    const TWinControl& container_;
    TChildNavigator& nav_;
};

// A part of the grid: the grid itself, a row, or a cell.
struct TGridPart {
    enum class TKind { Self, Row, Cell };
    TKind Kind = TKind::Self;
    int Row = -1, Col = -1;
    bool operator==(const TGridPart&) const = default;
};

// The grid as a table of rows of cells. The table's ids are 1..RowCount for its rows, then one per
// cell, row by row (CellId); a row object's ids are 1..ColCount for its cells.
class TAccessibleGrid {
public:
    // row: the row object's row, or -1 for the table.
    TAccessibleGrid(const TStringGrid& grid, int row) : grid_(grid), row_(row) {}

    // A row object whose row went answers nothing.
    bool Gone() const { return row_ >= grid_.RowCount(); }
    // The part an id names; nothing for an id of none.
    std::optional<TGridPart> Part(long id) const;
    // The id of a cell in the table, or in its row object.
    long CellId(int col, int row) const;
    int ChildCount() const { return row_ < 0 ? grid_.RowCount() : grid_.ColCount(); }
    // A cell by its text, a row by the texts of its cells, the grid by its accessible name.
    AnsiString Name(const TGridPart& part) const;
    // A data cell's column header and row (CellDescription); nothing for the other parts.
    AnsiString Description(const TGridPart& part) const {
        return part.Kind == TGridPart::TKind::Cell ? CellDescription(grid_, part.Col, part.Row)
                                                   : AnsiString();
    }
    // The header rows' cells are the columns' headers.
    TAccessibleRole Role(const TGridPart& part) const;
    // focused: the grid's window has the keyboard focus; the realisation adds asOffscreen.
    unsigned State(const TGridPart& part, bool focused) const;
    // The id of the current cell when the grid has the focus and it is in this object.
    std::optional<long> Focus(bool focused) const;
    TAccessibleStep Navigate(const TGridPart& part, TAccessibleDirection direction) const;

private:
    const TStringGrid& grid_;
    int row_;
};

// Small, and used by one realisation: defined here, where its calls inline them.
inline std::optional<int> TAccessibleNavigator::Index(long id) const {
    if (id == kAccessibleSelf) return -1;
    if (id < 1 || id > nav_.Count()) return std::nullopt;
    return static_cast<int>(id - 1);
}

inline AnsiString TAccessibleNavigator::Name(int index) const {
    if (index < 0) return container_.AccessibleName;
    const TControl* c = nav_.Child(index);
    return c ? c->Hint() : AnsiString();
}

inline AnsiString TAccessibleNavigator::Description(int index) const {
    return index < 0 ? AnsiString() : nav_.Description(index);
}

inline AnsiString TAccessibleNavigator::DefaultAction(int index) const {
    return index < 0 ? AnsiString() : nav_.DefaultAction(index);
}

inline TAccessibleRole TAccessibleNavigator::Role(int index) const {
    return index < 0 ? TAccessibleRole::Client : TAccessibleRole::PushButton;
}

inline unsigned TAccessibleNavigator::State(int index, bool windowFocused, bool windowVisible) const {
    if (index < 0) return asFocusable | (windowFocused ? asFocused : 0u) | (windowVisible ? 0u : asInvisible);
    unsigned s = 0;
    const TControl* c = nav_.Child(index);
    if (nav_.Focusable(index)) s |= asFocusable | asSelectable;
    if (windowFocused && nav_.Focused() == index) s |= asFocused;
    if (nav_.Selected(index)) s |= asSelected;
    if (!c || !c->Showing()) s |= asInvisible;
    return s;
}

inline long TAccessibleNavigator::Focus() const {
    return nav_.Focused() >= 0 ? nav_.Focused() + 1 : kAccessibleSelf;
}

inline long TAccessibleNavigator::IdOf(const TControl& child) const {
    const int index = nav_.IndexOf(child);
    return index >= 0 ? index + 1 : kAccessibleSelf;
}

inline TAccessibleStep TAccessibleNavigator::Navigate(int index, TAccessibleDirection direction) const {
    using D = TAccessibleDirection;
    const int count = nav_.Count();
    int to;
    if (index < 0 && direction == D::FirstChild)
        to = 0;
    else if (index < 0 && direction == D::LastChild)
        to = count - 1;
    else if (index >= 0 && direction == D::Next)
        to = index + 1;
    else if (index >= 0 && direction == D::Previous)
        to = index - 1;
    else if (index >= 0 && direction >= D::Up && direction <= D::Right)
        // By place, as the arrow keys move.
        to = nav_.InDirection(index, direction == D::Up     ? TDirection::Up
                                     : direction == D::Down ? TDirection::Down
                                     : direction == D::Left ? TDirection::Left
                                                            : TDirection::Right);
    else
        return index < 0 ? TAccessibleStep{} : TAccessibleStep{TAccessibleStep::Nothing};
    if (to < 0 || to >= count) return {TAccessibleStep::Nothing};
    return {TAccessibleStep::Found, to + 1};
}

inline std::optional<TGridPart> TAccessibleGrid::Part(long id) const {
    const long rows = grid_.RowCount(), cols = grid_.ColCount();
    if (Gone()) return std::nullopt;
    if (id == kAccessibleSelf) return row_ >= 0 ? TGridPart{TGridPart::TKind::Row, row_} : TGridPart{};
    if (row_ >= 0) {
        if (id < 1 || id > cols) return std::nullopt;
        return TGridPart{TGridPart::TKind::Cell, row_, static_cast<int>(id - 1)};
    }
    if (id >= 1 && id <= rows) return TGridPart{TGridPart::TKind::Row, static_cast<int>(id - 1)};
    const long long cell = static_cast<long long>(id) - rows - 1;
    if (cols <= 0 || cell < 0 || cell >= static_cast<long long>(rows) * cols) return std::nullopt;
    return TGridPart{TGridPart::TKind::Cell, static_cast<int>(cell / cols), static_cast<int>(cell % cols)};
}

inline long TAccessibleGrid::CellId(int col, int row) const {
    if (row_ >= 0) return col + 1;
    return static_cast<long>(grid_.RowCount() + 1 + static_cast<long long>(row) * grid_.ColCount() + col);
}

inline AnsiString TAccessibleGrid::Name(const TGridPart& part) const {
    if (part.Kind == TGridPart::TKind::Cell) return AnsiString(grid_.Cells(part.Col, part.Row));
    if (part.Kind == TGridPart::TKind::Self) return grid_.AccessibleName;
    AnsiString line;
    for (int c = 0; c < grid_.ColCount(); ++c) {
        const auto& text = grid_.Cells(c, part.Row);
        if (text.empty()) continue;
        if (!line.empty()) line += ' ';
        line += text;
    }
    return line;
}

inline TAccessibleRole TAccessibleGrid::Role(const TGridPart& part) const {
    if (part.Kind == TGridPart::TKind::Cell && part.Row < grid_.FixedRows())
        return TAccessibleRole::ColumnHeader;
    return part.Kind == TGridPart::TKind::Cell  ? TAccessibleRole::Cell
           : part.Kind == TGridPart::TKind::Row ? TAccessibleRole::Row
                                                : TAccessibleRole::Table;
}

inline unsigned TAccessibleGrid::State(const TGridPart& part, bool focused) const {
    if (part.Kind == TGridPart::TKind::Self) return asFocusable | (focused ? asFocused : 0u);
    const bool cell = part.Kind == TGridPart::TKind::Cell;
    const bool fixed = part.Row < grid_.FixedRows() || (cell && part.Col < grid_.FixedCols());
    const bool current = part.Row == grid_.Row() && (!cell || part.Col == grid_.Col());
    unsigned s = 0;
    if (fixed)
        s |= asReadOnly;
    else if (cell)
        s |= asFocusable | asSelectable;
    if (!fixed && current) s |= asSelected | (focused && cell ? asFocused : 0u);
    return s;
}

inline std::optional<long> TAccessibleGrid::Focus(bool focused) const {
    if (!focused || (row_ >= 0 && row_ != grid_.Row())) return std::nullopt;
    return CellId(grid_.Col(), grid_.Row());
}

inline TAccessibleStep TAccessibleGrid::Navigate(const TGridPart& part,
                                                 TAccessibleDirection direction) const {
    const int count = ChildCount();
    if (part.Kind != TGridPart::TKind::Self || count == 0) return {};
    if (direction == TAccessibleDirection::FirstChild) return {TAccessibleStep::Found, 1};
    if (direction == TAccessibleDirection::LastChild) return {TAccessibleStep::Found, count};
    return {};
}
