#include "keldor_controls.h"

#include <algorithm>

int CheckList::CheckedCount() const {
    return static_cast<int>(std::count(checked.begin(), checked.end(), true));
}
