#pragma once

#include <string>

// A catalogue statement that failed: SQLite's result code and its own text.
struct CatalogueFailure {
    int code = 0;  // SQLite's extended result code; 0 when nothing failed
    std::string text;
};

// What the failure means to the user, in words ("The disk is full", "The catalogue is in use by
// another program"); with SQLite's text in brackets where no plainer words fit.
std::string failureCause(const CatalogueFailure& failure);
