~V
VERS. 2.0 :
WRAP. NO :
~W
STRT.M 10 :
STOP.M 14 :
STEP.M 1 :
NULL. -999.25 : NULL VALUE
~C
DEPT.M :
A.UA :
B.UB :
~A
10   -999.2500    5
11   -999.25      -999.250000
12   N/A          ---
13   1.#IND       INF
14   NaN          -999.2
