#pragma once
// The fixture of the tests that run the program's real start sequence (Main) on a data
// folder "<tmp>/Ablage/Data/": the country holiday master file beside the program, which
// a first start needs, and the single-instance guard let go after each test.
#include "common/Testumgebung.h"
#include "platform/Einzelinstanz.h"

class EchterStartTest : public VelkoraTest {
 public:
  void SetUp() override {
    VelkoraTest::SetUp();
    schreiben(unterordner(QStringLiteral("Programm")) + QStringLiteral("VelkoraFtg.dat"),
              kodiert({QStringLiteral("[VelkoraFeiertageDat]")}));
    daten = unterordner(QStringLiteral("Ablage")) + QStringLiteral("Data/");
  }
  void TearDown() override {
    einzelinstanz::freigeben();
    VelkoraTest::TearDown();
  }

  // The data folder the starts use, ending in "/".
  QString daten;
};
