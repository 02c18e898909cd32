~VERSION INFORMATION
 VERS. 2.0 : CWLS LOG ASCII STANDARD - VERSION 2.0
 WRAP.  NO : ONE LINE PER DEPTH STEP
~WELL INFORMATION
 STRT.M              100 : START DEPTH
 STOP.M              103 : STOP DEPTH
 STEP.M                0 : STEP
 NULL.           -999.25 : NULL VALUE
 COMP.                   : COMPANY
 WELL.  Скважина 7: west : WELL
 FLD .                   : FIELD
 LOC .                   : LOCATION
 SRVC.                   : SERVICE COMPANY
 DATE.                   : LOG DATE
 UWI .                   : UNIQUE WELL ID
~CURVE INFORMATION
 DEPT          .M      : DEPTH
 GAMMA_KAROTAZH.мкР/ч  : Гамма каротаж
 RES_DEEP_1    .OHM_M  : res. deep; 1
~A DEPT GAMMA_KAROTAZH RES_DEEP_1
    100    12.5    2.25
  100.5 -999.25 -999.25
 101.25      14       3
 101.25 -999.25     3.5
    102  15.125 -999.25
    103 -999.25   1e-07
