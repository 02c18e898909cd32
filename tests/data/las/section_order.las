~Other
Written by a program that puts its notes first.
~Curve
DEPT.M : Depth
GR.GAPI : Gamma
~Parameter
BS.MM 200 : Bit size
~Well
NULL. -9999 :
~Version
VERS. 2.0 :
WRAP. NO :
~A
1 -9999
2 5
