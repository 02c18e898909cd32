~VERSION INFORMATION
 VERS.                1.20:   CWLS log ASCII Standard -VERSION 1.20
 WRAP.                 YES:   Multiple lines per depth step
~WELL INFORMATION
#MNEM.UNIT       Data Type    Information
 STRT.M            100.000:
 STOP.M            100.500:
 STEP.M             0.2500:
 NULL.           -999.2500:   Null value
 COMP.             COMPANY:   ANY OIL COMPANY INC.
 WELL.                WELL:   ANY ET AL 12-34
 FLD .               FIELD:   WILDCAT
 DATE.            LOG DATE:   13-DEC-86
 UWI .      UNIQUE WELL ID:
~CURVE INFORMATION
 DEPT.M                       :    Depth
 GR  .GAPI                    :  1 Gamma Ray
 CALI.MM                      :  2 Caliper
 SP  .MV                      :  3 Spon. Potential
~A Log data section
100.000
     50.5000   216.0000
    -12.0000
100.250
     51.0000  -999.2500
    -12.5000
100.500
     52.2500   217.5000
    -13.0000
