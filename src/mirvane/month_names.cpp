/*
 * Gives the fixed English month abbreviations, January first.
 */
#include "month_names.h"

MonthNames MonthNames::English() {
    return {{"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"}};
}
