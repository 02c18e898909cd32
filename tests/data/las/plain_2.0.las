~VERSION INFORMATION
 VERS.                  2.0 : CWLS LOG ASCII STANDARD - VERSION 2.0
 WRAP.                   NO : ONE LINE PER DEPTH STEP
~WELL INFORMATION
#MNEM.UNIT              DATA       DESCRIPTION
 STRT.M              1500.0 : START DEPTH
 STOP.M              1500.4 : STOP DEPTH
 STEP.M                 0.1 : STEP
 NULL.              -999.25 : NULL VALUE
 COMP.      North Drilling  : COMPANY
 WELL.        Well 12-7     : WELL
 FLD .        Kama          : FIELD
 LOC .        55.7 N 52.4 E : LOCATION
 SRVC.        Logging Co    : SERVICE COMPANY
 DATE.        2021-06-14    : LOG DATE
 UWI .     100123401234W500 : UNIQUE WELL ID
~CURVE INFORMATION
 DEPT.M                     : 1 DEPTH
 GR  .GAPI     45 310 01 00 : 2 GAMMA RAY
 RHOB.G/CM3    45 350 02 00 : 3 BULK DENSITY
~PARAMETER INFORMATION
 BHT .DEGC          35.5 : BOTTOM HOLE TEMPERATURE
 MUD .        GEL CHEM   : MUD TYPE
~OTHER INFORMATION
Logged in one run.
Tool stuck at 1500.3 m for a moment.
~A  DEPT     GR    RHOB
 1500.0   71.25   2.451
 1500.1   72.50 -999.25
 1500.2 -999.25   2.460
 1500.3   80.00   2.470
 1500.4   81.75   2.475
