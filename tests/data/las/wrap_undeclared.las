~V
VERS. 2.0 :
WRAP. NO :
~W
NULL. -999.25 :
~C
DEPT.M :
A.U :
B.U :
C.U :
~A
1.0
 10 20
 30
2.0
 11 21
 31
