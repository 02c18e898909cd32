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
1  10  100  1000
2  20  200
3  30  300  3000  30000
4  40
