# Read by CTest after a test program's discovered tests (velkora_tests): the entries that
# take far longer than the rest, with about how many seconds each takes. CTest starts the
# costliest first; without this a run with no timings of its own yet (a fresh clone) starts
# them in the order of their names, and the run ends with a few of them running alone.
# Once a run has measured them, CTest's own timings take the place of these figures.
# `_velkora_testliste` names the variable that holds the program's tests.
set(_velkora_testkosten
  "^Netzfreigabe\\.ZweiMaschinen" 110
  "^Netzfreigabe\\.TageAuseinander" 80
  "^Netzfreigabe\\." 30
  "^Langsamer_Halter\\." 50
  "^AbgebrocheneOrdnerarbeitTest\\..*AnJederDateiaenderung$" 40
  "^AbgebrocheneOrdnerarbeitTest\\.LangsamVorbereitet" 45
  "^AbgebrocheneOrdnerarbeitTest\\." 15
  "^FrueherGestartet\\.WechseltNur" 40
  "^FrueherGestartet\\." 12
  "^Faelle/Sicherung_Mehrplatz\\." 12
  "^Teile/GetoeteterSchrittTeil\\." 40
  "^OkNebenSchritt\\." 35
  "^Teile/GetoeteteVollendung\\." 25
  "^VollendungGetoetetTest\\." 20
  "^GetoeteterUmzugTest\\." 25
  "^GewaehlteSchaltflaecheTest\\." 20
  "^Startreparatur\\.BeschaedigterMonat" 20
  "^DrittesJahrVorab/AbgebrochenerJahreswechsel\\." 15
  "^Teile/NaechsterStartTeil\\." 15
  "^Teile/UnerreichbaresZiel\\." 12)
foreach(_test IN LISTS ${_velkora_testliste})
  set(_reste ${_velkora_testkosten})
  while(_reste)
    list(POP_FRONT _reste _muster _kosten)
    if(_test MATCHES "${_muster}")
      set_tests_properties("${_test}" PROPERTIES COST ${_kosten})
      break()
    endif()
  endwhile()
endforeach()
