~V
VERS. 2.0 :
WRAP. NO :
~W
NULL. -9999 : NULL VALUE
~C
DEPT.M :
V.U :
~A
1 -9999
2 -9999.0
3 1.5
