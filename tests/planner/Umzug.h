#pragma once
// "Datenordner ändern" into an empty folder, the move of the data folder, with every
// question answered so that it goes ahead.
#include <QString>

#include "planner/Datenordnerwechsel.h"
#include "platform/Dialoge.h"

inline void Datenordner_verschieben_nach(dialoge::Skript& skript, const QString& ziel) {
  skript.antworte(dialoge::kJa);  // change?
  skript.antworte(dialoge::kOK, ziel);
  skript.antworte(dialoge::kJa);  // move?
  skript.antworte(dialoge::kJa);  // go on?
  Datenverzeichnis_ändern();
}
