~V
VERS. 2.0 :
WRAP. NO :
~W
NULL. -999.25 :
~C
DEPT.M :
V.U :
~A
10 1
11 2
10.5 3
12 4
12 5
13 6
