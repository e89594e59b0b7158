/*
 * Sets the C library's trim threshold so up to kKeptFree freed bytes stay mapped.
 */
#include "engine/desktop/DriverHeap.h"

#include <malloc.h>

void DriverHeap::keepFreedPages() {
  mallopt(M_TRIM_THRESHOLD, kKeptFree);
}
