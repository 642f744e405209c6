#include "launch/Programmsperre.h"

#include <sys/stat.h>

#include <QFile>
#include <QTime>

#include "platform/Laufzeitfehler.h"
#include "platform/Programmende.h"
#include "platform/Uhr.h"
#include "platform/Zustand.h"
#include "startup/Dateisperre.h"
#include "startup/Dateizugriff.h"
#include "startup/Meldungen.h"
#include "startup/Programmabbruch.h"
#include "startup/Start.h"
#include "startup/Umrechnungen.h"
#include "startup/Zeilencodierung.h"
#include "store/Ordnerarbeit.h"

namespace {

QString Zweistellig(int n) { return QStringLiteral("%1").arg(n, 2, 10, QChar(u'0')); }

}  // namespace

void Sperrdatei_schreiben(const QString& datei, const QString& protokoll) {
  try {
    const QTime jetzt = uhr::zeit();
    const QStringList zeilen{
        QStringLiteral("Wegen Wartungsarbeiten Programmaufruf zurzeit nicht möglich|") + gBenutzername,
        datei.isEmpty() ? QStringLiteral("NoFile ") + protokoll : datei,
        FormatDatumDA(gHeute.isValid() ? gHeute : uhr::heute()) + u'|' + Zweistellig(jetzt.hour()) + u':' +
            Zweistellig(jetzt.minute())};
    // Created exclusively: a lock that stands stays as it is.
    (void)Sperrdatei_neu_anlegen(zeilen);
  } catch (const ProgrammBeendet&) {
    throw;
  } catch (...) {
    FVerwerfen();
  }
}

void Sperrdatei_prüfen(const QString& folge) {
  try {
    if (gDatenordner.isEmpty()) return;
    const QString pfad = Sperrdatei_Pfad();
    // One look at the path, before every save: no lock file, the usual case, bars
    // nobody. A link or folder in the lock file's place was set by no one: it bars
    // nobody either.
    struct stat st {};
    if (::lstat(QFile::encodeName(pfad).constData(), &st) != 0) return;
    if (!S_ISREG(st.st_mode) && (Unechte_Sperre_entfernen(pfad) || !Datei_vorhanden(pfad))) return;
    std::optional<Sperrinhalt> s = Sperrdatei_lesen();
    if (!s) return;
    // A step's lock that no readable record names as a step still to be completed was
    // left behind (the step's end or its completion killed before it went, a record no
    // start could finish): it bars nobody, and goes. The record is read after the lock.
    if (!s->schritt.isEmpty() && Verwaiste_Programmsperre_aufheben()) return;
    if (s->zeilen >= 2) {
      gStörungsmeldung = s->störung;
      if (s->zeilen >= 3) gSperrzeit = s->zeit;
    }
    if (!s->gültig) {
      // Not a lock the settings dialog, a step or the repair wrote: it bars nobody.
      Sperrdatei_entfernen_wenn(s->roh);
      return;
    }
    gSperrmeldung = s->text;
    if (!gStörungsmeldung.isEmpty()) return;
    if (s->inhaber.toLower() != gBenutzername.toLower()) {
      // A step's own lock: what the user reads is how that step stands.
      if (!s->schritt.isEmpty()) {
        if (const std::optional<Ordnerarbeit> a = Ordnerarbeit_lesen(); a && a->art != Ordnerart::Keine) {
          QString text = Ordnerarbeit_Wartetext(*a, Ordnerarbeit_zustand(*a), folge);
          text.replace(QStringLiteral(". \r\r"), QStringLiteral(".\r\r"));
          Programmabbruch(QString(), text.chopped(1), QStringLiteral("NoLog"));
        }
      }
      QString sperre = gSperrmeldung;
      if (!sperre.endsWith(u'.')) sperre += u'.';
      Programmabbruch(QString(),
                      QStringLiteral("Programmaufruf gesperrt:\r\r") + sperre +
                          QStringLiteral("\r\rDiese Sperre kann nur von Benutzer '") + s->inhaber + u'\'' +
                          (s->anzeigename.isEmpty() ? QString() : QStringLiteral(" (") + s->anzeigename + u')') +
                          QStringLiteral(" aufgehoben werden"),
                      QStringLiteral("NoLog"));
    }
    if (gStörungAnzeigen)
      Meldung(QStringLiteral("Achtung: Sie haben den Programmaufruf für andere Benutzer gesperrt. Diese erhalten beim "
                             "Programmaufruf den Hinweis:\r\r") +
              gSperrmeldung);
  } catch (const ProgrammBeendet&) {
    throw;
  } catch (...) {
    FVerwerfen();
  }
}
