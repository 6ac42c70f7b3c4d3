#include "app/ShapeCity.h"

#include "platform/rtl/SlotPool.h"

#ifndef QUILLMERE_MARKER_POOL
#define QUILLMERE_MARKER_POOL 1
#endif

namespace {
TSlotPool& Pool() {
    // Never destroyed: a marker may be freed by an owner that outlives static destruction.
    // Chunks of just over a mebibyte, which the heap maps apart and unmaps when they go back
    // (Windows does so from 508 KB); chunks of 14 KB stayed with the process under Wine.
    static TSlotPool& pool =
        *new TSlotPool(sizeof(TShapeCity), (std::size_t{1} << 20) / sizeof(TShapeCity) + 1);
    return pool;
}
} // namespace

void* TShapeCity::operator new(std::size_t size) {
    // A class derived from the marker is larger: it comes from the ordinary heap.
    return QUILLMERE_MARKER_POOL && size == sizeof(TShapeCity) ? Pool().Allocate() : ::operator new(size);
}

void TShapeCity::operator delete(void* p, std::size_t size) {
    if (!p) return;
    if (QUILLMERE_MARKER_POOL && size == sizeof(TShapeCity))
        Pool().Release(p);
    else
        ::operator delete(p);
}

void TShapeCity::TrimPool() {
    if (QUILLMERE_MARKER_POOL) Pool().Trim();
}

TShapeCity::TShapeCity(TComponent* owner) : TShape(owner) {
    SetHeight(5);
    SetWidth(5);
    SetShape(TShapeType::stCircle);
    SetCursor(crHandPoint);
    SetBrushColor(clWhite);
    SetPenColor(clBlack);
    SetShowHint(true);
    SetVisible(false);
}

void TShapeCity::MouseDown(TMouseButton button, TShiftState, int, int) {
    if (OnCityClick) (*OnCityClick)(this, button);
}

void TShapeCity::setColor(TColor color) {
    SetBrushColor(color);
    SetPenColor(color == clWhite ? clBlack : color);
}
