#pragma once
// The computer's clock on Windows: local time to the millisecond, with no 2038 limit.
#include "platform/rtl/DateUtils.h"

class TWin32Clock : public IClock {
public:
    TDateTime Now() const override;
};
