~V
VERS. 2.0 :
WRAP. NO :
~W
STRT.M 100.0 :
STOP.M 100.3 :
STEP.M 0.1 :
NULL. -999.25 :
~C
DEPT.M :
V.U :
~A
100.0 1
100.1 2
100.2 3
