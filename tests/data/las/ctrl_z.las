~V
VERS. 2.0 :
WRAP. NO :
~C
DEPT.M :
V.U :
~A
1 10
2 20
