#include "platform/Dialoge.h"

#include <algorithm>

namespace dialoge {
namespace {
std::unique_ptr<Dienst>& slot() {
  static std::unique_ptr<Dienst> d = std::make_unique<Skript>();
  return d;
}

std::function<QStringList()>& abfrage() {
  static std::function<QStringList()> a;
  return a;
}
}  // namespace

// None so far: every message of work under a lock is held back until the lock went
// (Meldungen_aufschieben), and every question is asked before the lock is taken. An
// entry here names the start of the prompt's text and why it cannot wait.
const std::vector<Erlaubt_unter_Sperre> kUnterSperreErlaubt = {};

void setzeDienst(std::unique_ptr<Dienst> d) { slot() = std::move(d); }
Dienst& dienst() { return *slot(); }

void setzeSperrenabfrage(std::function<QStringList()> a) { abfrage() = std::move(a); }

std::vector<Unter_Sperre>& unter_Sperre_gezeigt() {
  static std::vector<Unter_Sperre> v;
  return v;
}

Antwort zeigen(const Aufforderung& a) {
  if (abfrage()) {
    const QStringList gehalten = abfrage()();
    const bool erlaubt = std::any_of(kUnterSperreErlaubt.begin(), kUnterSperreErlaubt.end(),
                                     [&](const auto& e) { return a.text.startsWith(QString::fromUtf16(e.anfang)); });
    if (!gehalten.isEmpty() && !erlaubt) unter_Sperre_gezeigt().push_back({a.text, gehalten});
  }
  return slot()->zeigen(a);
}

Antwort Skript::zeigen(const Aufforderung& a) {
  protokoll.push_back(a);
  if (!antworten.empty()) {
    Antwort r = antworten.front();
    antworten.pop_front();
    return r;
  }
  switch (a.art) {
    case Art::Meldung:
    case Art::Information:
      return {kOK, {}};
    case Art::JaNein:
      return {kNein, {}};
    default:
      return {kAbbrechen, {}};
  }
}

std::vector<QString> Skript::texte() const {
  std::vector<QString> t;
  for (const auto& a : protokoll) t.push_back(a.text);
  return t;
}

Skript& skript() {
  auto s = std::make_unique<Skript>();
  Skript& r = *s;
  setzeDienst(std::move(s));
  return r;
}

}  // namespace dialoge
