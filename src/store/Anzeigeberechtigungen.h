#pragma once
// Display permissions and display groups: which employee groups (headings of the
// employee list) a user sees.
//
// Display permissions (settings position 1 = 2) live in the shared file
// "Mitarbeiteranzber.dat", one line per employee group: the heading, "|", then each
// group its members may see followed by ":". Display groups (unless settings
// position 17 is 1) are named selections of employee groups that each user defines;
// all users' groups live in the shared file "Mitarbeiteranzgru.dat", one block
// "[user]" per user.
//
// The lists are 1-based: element 0 is unused.
#include <QString>
#include <QStringList>

class Stammdatenstand;

// One line per employee group; the single entry "AllGroups" when permissions are not
// in force, "NoGroups" when they are but none are defined.
extern QStringList gAnzeigeberechtigungen;
// The current user's permission: "AllGroups", or the visible groups each followed by ":".
extern QString gAnzeigeberechtigung;
// The current user's display groups, each "name|" and the member groups each followed
// by ":"; the single entry "NoGroups" when the user has none.
extern QStringList gAnzeigegruppen;
// The display group chosen in the main window, an index into gAnzeigegruppen from 0
// (entry gAnzeigegruppe + 1); 0 = the first group, or all employees without groups.
extern int gAnzeigegruppe;

// Sets up permissions and display groups (at start and after a configuration reload).
void Anzber_und_Anzgru_init();
// Works out gAnzeigeberechtigung; a user without a permission gets the start error.
void Anzeigeberechtigungen_ermitteln();
// Drops the employee groups that no longer exist or are no longer visible from the
// user's display groups; a display group dropped with them is named to the user in a
// message (once in a run).
void Anzeigegruppen_bereinigen();
void Mitarbeiteranzber_lesen();
// The permission lines as the file holds them now, while permissions are in force (the
// single entry "NoGroups" without a file): for a dialog that starts from them.
void Mitarbeiteranzber_neu_lesen();
// Writes gAnzeigeberechtigungen; deletes the file when no line is left.
void Mitarbeiteranzber_schreiben();
// Reads the current user's block into gAnzeigegruppen.
void Mitarbeiteranzgru_lesen();
// Replaces the current user's block by gAnzeigegruppen and keeps every other user's
// block, read and written under the file's short lock ("~Mitarbeiteranzgru.vklock"),
// as every master file. False, after the message, when the lock could not be had or
// another workstation's step waits on the folder: nothing written. With `stand` (a
// dialog's, holding the headings its groups name), false as well, after the message,
// when another workstation wrote the employee file since: its headings may have changed.
// `veraltet` (when given) says whether the dialog's copy is out of date then, or will be
// once a step of another workstation at work that rewrites the employee file is done.
bool Mitarbeiteranzgru_schreiben(const Stammdatenstand* stand = nullptr, bool* veraltet = nullptr);

// The number of the user's display groups; 0 for "NoGroups".
int Anzeigegruppen_Anzahl();
// Whether the user's permission lets them see the employee group.
bool Anzeigeberechtigung_enthält(const QString& gruppe);
