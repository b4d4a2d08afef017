/*
 * Compares lengths first and text only on a tie, so equal names give false both ways.
 */
#include "core/CatalogueOrder.h"

bool CatalogueOrder::Before(std::string_view a, std::string_view b) {
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}
