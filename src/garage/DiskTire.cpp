#include "garage/DiskTire.h"

void DiskTire::Describe(FieldVisitor& f) {
  f("disks", disks);
  f("tires", tires);
}

DUSTLINE_COMPONENT(DiskTire)
